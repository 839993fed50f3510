#pragma once

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QVector>

#include <algorithm>
#include <functional>

// How a list model tells its views of rows that go and come.
struct RowMoves {
    std::function<void(int first, int last)> beginRemove;
    std::function<void()> endRemove;
    std::function<void(int first, int last)> beginInsert;
    std::function<void()> endInsert;
};

namespace RowsInPlace {

// Of places, a list of distinct numbers, the indexes of a longest run that
// rises (not necessarily adjacent): the rows that can stay while the others
// move. O(n log n).
inline QSet<int> longestRise(const QVector<int>& places)
{
    QVector<int> tails; // tails[k]: index of the smallest last place of a rise of length k + 1
    QVector<int> before(places.size(), -1);
    for (int i = 0; i < places.size(); ++i) {
        const auto at = std::lower_bound(tails.begin(), tails.end(), places.at(i),
                                         [&](int index, int place) { return places.at(index) < place; });
        const int length = int(at - tails.begin());
        before[i] = length > 0 ? tails.at(length - 1) : -1;
        if (at == tails.end())
            tails.append(i);
        else
            *at = i;
    }
    QSet<int> out;
    for (int i = tails.isEmpty() ? -1 : tails.last(); i >= 0; i = before.at(i))
        out.insert(i);
    return out;
}

} // namespace RowsInPlace

// Lays a list's rows, read again (read), over the rows it shows. Rows whose task is
// still there keep their place and take the new figures; rows gone are
// removed; new rows are inserted where the read has them. Where tasks changed
// their order, the fewest rows go and come again in their new place, the
// others stay. A view scrolled down stays where it was, where a reset would
// take it back to its top; read fresh as deep as the rows shown, and no row
// in view moves but those that changed. The rows are then the read's; the
// caller tells of their changed figures.
template <typename Row, typename IdOf>
void layOverRows(QList<Row>& rows, const QList<Row>& read, IdOf idOf, const RowMoves& moves)
{
    // Each task once, where it first comes.
    QList<Row> fresh;
    fresh.reserve(read.size());
    QHash<qint64, int> placeOf; // id -> its place in fresh
    placeOf.reserve(read.size());
    for (const Row& r : read) {
        if (!placeOf.contains(qint64(idOf(r)))) {
            placeOf.insert(qint64(idOf(r)), fresh.size());
            fresh.append(r);
        }
    }
    // The rows that may stay: still there, each task once, in the longest run
    // whose order fresh keeps.
    QVector<int> candidates; // indexes into rows
    QVector<int> places;
    QSet<qint64> seen;
    for (int i = 0; i < rows.size(); ++i) {
        const qint64 id = qint64(idOf(rows.at(i)));
        const auto found = placeOf.constFind(id);
        if (found == placeOf.constEnd() || seen.contains(id))
            continue;
        seen.insert(id);
        candidates.append(i);
        places.append(found.value());
    }
    QVector<bool> stays(rows.size(), false);
    for (int k : RowsInPlace::longestRise(places))
        stays[candidates.at(k)] = true;
    // The others leave, in runs from the end.
    for (int last = rows.size() - 1; last >= 0;) {
        if (stays.at(last)) {
            --last;
            continue;
        }
        int first = last;
        while (first > 0 && !stays.at(first - 1))
            --first;
        moves.beginRemove(first, last);
        rows.erase(rows.begin() + first, rows.begin() + last + 1);
        moves.endRemove();
        last = first - 1;
    }
    // The rows left are in fresh's order: each takes its new figures, the
    // rest come in before it, in runs.
    QSet<qint64> kept;
    kept.reserve(rows.size());
    for (const Row& r : rows)
        kept.insert(qint64(idOf(r)));
    int at = 0;
    while (at < fresh.size()) {
        if (kept.contains(qint64(idOf(fresh.at(at))))) {
            rows[at] = fresh.at(at);
            ++at;
            continue;
        }
        int end = at;
        while (end < fresh.size() && !kept.contains(qint64(idOf(fresh.at(end)))))
            ++end;
        moves.beginInsert(at, end - 1);
        for (int i = at; i < end; ++i)
            rows.insert(i, fresh.at(i));
        moves.endInsert();
        at = end;
    }
}

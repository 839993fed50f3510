#pragma once

#include <QtCore/QList>
#include <QtCore/QSet>

#include <functional>

// How a list model tells its views of rows that go and come.
struct RowMoves {
    std::function<void(int first, int last)> beginRemove;
    std::function<void()> endRemove;
    std::function<void(int first, int last)> beginInsert;
    std::function<void()> endInsert;
};

// Lays a list's page 1, read again, over the rows it shows. Rows whose task
// is still there keep their place and take the new figures; rows gone, and
// every row past page 1 (the next pages are read again), are removed; new
// rows are inserted where page 1 has them. A view scrolled down stays where
// it was, where a reset would take it back to its top. The rows are then
// page 1's; the caller tells of their changed figures.
template <typename Row, typename IdOf>
void layOverRows(QList<Row>& rows, const QList<Row>& fresh, IdOf idOf, const RowMoves& moves)
{
    QSet<qint64> wanted;
    wanted.reserve(fresh.size());
    for (const Row& r : fresh)
        wanted.insert(qint64(idOf(r)));
    // Rows gone, in runs from the end: the rows past page 1 go in one.
    for (int last = rows.size() - 1; last >= 0;) {
        if (wanted.contains(qint64(idOf(rows.at(last))))) {
            --last;
            continue;
        }
        int first = last;
        while (first > 0 && !wanted.contains(qint64(idOf(rows.at(first - 1)))))
            --first;
        moves.beginRemove(first, last);
        rows.erase(rows.begin() + first, rows.begin() + last + 1);
        moves.endRemove();
        last = first - 1;
    }
    QSet<qint64> held;
    held.reserve(rows.size());
    for (const Row& r : rows)
        held.insert(qint64(idOf(r)));
    // The rows kept are page 1's; each is taken in order, the new ones
    // inserted before it. A task that changed its place (a queue sorted
    // anew) ends the walk: from there on the rows are replaced.
    int at = 0;
    while (at < fresh.size()) {
        if (at < rows.size() && idOf(rows.at(at)) == idOf(fresh.at(at))) {
            rows[at] = fresh.at(at);
            ++at;
            continue;
        }
        if (!held.contains(qint64(idOf(fresh.at(at))))) {
            int end = at;
            while (end < fresh.size() && !held.contains(qint64(idOf(fresh.at(end)))))
                ++end;
            moves.beginInsert(at, end - 1);
            for (int i = at; i < end; ++i)
                rows.insert(i, fresh.at(i));
            moves.endInsert();
            at = end;
            continue;
        }
        if (at < rows.size()) {
            moves.beginRemove(at, rows.size() - 1);
            rows.erase(rows.begin() + at, rows.end());
            moves.endRemove();
        }
        moves.beginInsert(at, fresh.size() - 1);
        for (int i = at; i < fresh.size(); ++i)
            rows.append(fresh.at(i));
        moves.endInsert();
        at = fresh.size();
    }
    // A task twice among the old rows.
    if (rows.size() > fresh.size()) {
        moves.beginRemove(fresh.size(), rows.size() - 1);
        rows.erase(rows.begin() + fresh.size(), rows.end());
        moves.endRemove();
    }
}

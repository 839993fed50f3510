#pragma once

#include <QtCore/QList>
#include <QtCore/QSet>

// The entries of a page that held has not, each once, told apart by key (an
// id): a page asked by number or offset brings again what a change moved
// under the paging. moved is set when any entry was left out.
template <typename T, typename KeyOf>
QList<T> unheldEntries(const QList<T>& held, const QList<T>& page, KeyOf key, bool& moved)
{
    QSet<decltype(key(page.first()))> keys;
    for (const T& entry : held)
        keys.insert(key(entry));
    QList<T> fresh;
    for (const T& entry : page) {
        const auto k = key(entry);
        if (keys.contains(k))
            continue;
        keys.insert(k);
        fresh.append(entry);
    }
    if (fresh.size() != page.size())
        moved = true;
    return fresh;
}

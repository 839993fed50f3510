#pragma once

#include <QtCore/QList>
#include <QtCore/QSet>

#include <type_traits>

// The entries of a page that held has not, each once, told apart by key (an
// id, a path; an empty key tells nothing apart): a page asked by number or
// offset brings again what a change moved under the paging. moved is set
// when any entry was left out.
template <typename T, typename KeyOf>
QList<T> unheldEntries(const QList<T>& held, const QList<T>& page, KeyOf key, bool& moved)
{
    using Key = std::decay_t<decltype(key(page.first()))>;
    QSet<Key> keys;
    for (const T& entry : held)
        keys.insert(key(entry));
    QList<T> fresh;
    fresh.reserve(page.size());
    for (const T& entry : page) {
        const Key k = key(entry);
        if (!(k == Key())) {
            if (keys.contains(k))
                continue;
            keys.insert(k);
        }
        fresh.append(entry);
    }
    if (fresh.size() != page.size())
        moved = true;
    return fresh;
}

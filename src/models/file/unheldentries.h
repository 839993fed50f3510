#pragma once

#include "models/file/rowtally.h"
#include "types/zrfileinfo.h"

#include <QtCore/QList>
#include <QtCore/QSet>

#include <algorithm>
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

// unheldEntries for device files: a device file by its id; an entry of
// attached storage or a Samba share (ids of their own, or none) by its path.
// A page of device files alone is read by number against the page's few
// ids, with no key made for each entry held, so that a page costs little
// more than its own entries however many are held; where the held rows' ids
// are kept already (heldIds), not read at all.
inline QList<ZrFileInfo> unheldFiles(const QList<ZrFileInfo>& held, const QList<ZrFileInfo>& page,
                                     const QSet<qint64>* heldIds = nullptr)
{
    const auto byId = &RowTally::keyedById;
    if (!std::all_of(page.cbegin(), page.cend(), byId)) {
        bool moved = false;
        const auto key = [&byId](const ZrFileInfo& f) {
            if (byId(f))
                return QStringLiteral("i") + QString::number(f.id);
            return f.filePath.isEmpty() ? QString() : QStringLiteral("p") + f.filePath;
        };
        return unheldEntries(held, page, key, moved);
    }
    QSet<qint64> taken;
    if (heldIds) {
        for (const ZrFileInfo& f : page) {
            if (heldIds->contains(f.id))
                taken.insert(f.id);
        }
    } else {
        QSet<qint64> ids;
        ids.reserve(page.size());
        for (const ZrFileInfo& f : page)
            ids.insert(f.id);
        for (const ZrFileInfo& f : held) {
            if (byId(f) && ids.contains(f.id))
                taken.insert(f.id);
        }
    }
    QList<ZrFileInfo> fresh;
    fresh.reserve(page.size());
    for (const ZrFileInfo& f : page) {
        if (!taken.contains(f.id)) {
            taken.insert(f.id);
            fresh.append(f);
        }
    }
    return fresh;
}

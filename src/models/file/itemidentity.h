#pragma once

#include <QtCore/QHashFunctions>
#include <QtCore/QList>
#include <QtCore/QString>

// Which item an action chose: the device's id, or, for an entry the device
// addresses by path (attached storage, a Samba share), the path with the size
// and time the listing gave. Another entry put at the same path is another
// item: it shares the place, not the identity.
struct ItemIdentity {
    qint64 id = 0;
    QString path;
    qint64 size = 0;
    qint64 modified = 0;

    static ItemIdentity ofId(qint64 id)
    {
        ItemIdentity item;
        item.id = id;
        return item;
    }
    static ItemIdentity ofEntry(const QString& path, qint64 size, qint64 modified)
    {
        ItemIdentity item;
        item.path = path;
        item.size = size;
        item.modified = modified;
        return item;
    }

    bool byPath() const { return !path.isEmpty(); }
    // What a request names: the id, or the path alone.
    ItemIdentity place() const { return byPath() ? ofEntry(path, 0, 0) : *this; }

    bool operator==(const ItemIdentity& o) const
    {
        return id == o.id && path == o.path && size == o.size && modified == o.modified;
    }
    bool operator!=(const ItemIdentity& o) const { return !(*this == o); }
};

inline uint qHash(const ItemIdentity& item, uint seed = 0)
{
    QtPrivate::QHashCombine combine;
    seed = combine(seed, item.id);
    seed = combine(seed, item.path);
    seed = combine(seed, item.size);
    return combine(seed, item.modified);
}

using ItemIdentities = QList<ItemIdentity>;

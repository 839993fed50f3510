/*
 * Turns file records and id maps into item identities and back, and tells whether a page can be
 * asked. Records go through identityOf(), so a set and a list made from the same files hold equal
 * identities.
 */
#include "listreading.h"

#include "storages/zandorildevice.h"

ItemIdentity ListReading::identityOf(const ZrFileInfo& f)
{
    if (f.isUsb || f.isSamba)
        return ItemIdentity::ofEntry(f.filePath, f.fileLen, f.lastModified);
    return ItemIdentity::ofId(f.id);
}

QSet<ItemIdentity> ListReading::identitiesOf(const QList<ZrFileInfo>& files)
{
    QSet<ItemIdentity> items;
    items.reserve(files.size());
    for (const ZrFileInfo& f : files)
        items.insert(identityOf(f));
    return items;
}

ItemIdentities ListReading::keysOfIds(const QMap<int, qint64>& ids)
{
    ItemIdentities items;
    // A QMap is walked in key order: {4: 20, 1: 30} gives 30, then 20.
    for (qint64 id : ids)
        items << ItemIdentity::ofId(id);
    return items;
}

ItemIdentities ListReading::keysOfFiles(const QList<ZrFileInfo>& files)
{
    ItemIdentities items;
    for (const ZrFileInfo& f : files)
        items << identityOf(f);
    return items;
}

QMap<int, qint64> ListReading::idsOfKeys(const ItemIdentities& items)
{
    QMap<int, qint64> ids;
    for (const ItemIdentity& item : items) {
        // Path items take no number: a path, id 7 and id 9 give {0: 7, 1: 9}.
        if (!item.byPath())
            ids.insert(ids.size(), item.id);
    }
    return ids;
}

bool ListReading::onlineAt(const QObject* zr)
{
    const auto* device = qobject_cast<const ZandorilDevice*>(zr);
    Zandoril* net = device ? device->zrNet() : nullptr;
    // Null or another kind of object fails the cast and counts as online.
    return !device || (net && net->is_online());
}

QStringList ListReading::pathsOfKeys(const ItemIdentities& items)
{
    QStringList paths;
    for (const ItemIdentity& item : items) {
        if (item.byPath())
            paths << item.path;
    }
    return paths;
}

/*
 * Converts a folder record to the map QML handles and back. Both functions spell the same 13 keys
 * by hand, so a key that is renamed or added in one has to change in the other.
 */
#include "zrfolderinfo.h"

#include "types/mapvalue.h"

QVariantMap ZrFolderInfo::toJsonValue() const
{
    return QVariantMap {
        { QStringLiteral("fid"), fid },
        { QStringLiteral("name"), name },
        { QStringLiteral("filePath"), filePath },
        { QStringLiteral("isDevice"), isDevice },
        { QStringLiteral("lastModified"), lastModified },
        { QStringLiteral("serialNo"), serialNo },
        { QStringLiteral("groupId"), groupId },
        { QStringLiteral("type"), type },
        { QStringLiteral("diskType"), diskType },
        { QStringLiteral("freeCapacity"), freeCapacity },
        { QStringLiteral("totalCapacity"), totalCapacity },
        { QStringLiteral("isSafeBox"), isSafeBox },
        { QStringLiteral("upPath"), upPath },
    };
}

// Overwrites all fields but caption, which keeps its old value because the map has no key for it.
// filePath and diskType both travel, so isOutside() has what it needs after a round trip.
void ZrFolderInfo::fromJsonValue(const QVariantMap& map)
{
    if (map.isEmpty())
        return;
    using namespace MapValue;
    fid = number64(map, "fid");
    name = text(map, "name");
    filePath = text(map, "filePath");
    isDevice = boolean(map, "isDevice");
    lastModified = number64(map, "lastModified");
    serialNo = text(map, "serialNo");
    groupId = number64(map, "groupId");
    type = integer(map, "type");
    diskType = integer(map, "diskType");
    freeCapacity = number64(map, "freeCapacity");
    totalCapacity = number64(map, "totalCapacity");
    isSafeBox = boolean(map, "isSafeBox");
    upPath = text(map, "upPath");
}

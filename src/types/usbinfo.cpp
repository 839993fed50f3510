/*
 * Converts an entry of attached storage to and from its QML map, and into the general file record.
 * The constant "isUsb" in the map and the flag set by toFileInfo() both mark the entry as one
 * identified by its path.
 */
#include "usbinfo.h"

#include "types/mapvalue.h"

QVariantMap USBInfo::toJSValue() const
{
    using MapValue::text64;
    return QVariantMap {
        { QStringLiteral("type"), type },
        { QStringLiteral("fileLen"), text64(fileLen) },
        { QStringLiteral("filePath"), filePath },
        { QStringLiteral("id"), text64(id) },
        { QStringLiteral("isDevice"), isDevice },
        { QStringLiteral("isFile"), isFile },
        { QStringLiteral("isHidden"), isHidden },
        { QStringLiteral("isImport"), isImport },
        { QStringLiteral("lastModified"), text64(lastModified) },
        { QStringLiteral("name"), name },
        { QStringLiteral("parent"), parent },
        { QStringLiteral("size"), size },
        { QStringLiteral("url"), url },
        { QStringLiteral("isUsb"), true },
    };
}

void USBInfo::fromJSValue(const QVariantMap& map)
{
    // Past this point a missing key does not keep the default: without "isFile" the entry turns
    // into a folder, although a new record starts as a file.
    if (map.isEmpty())
        return;
    using namespace MapValue;
    type = integer(map, "type");
    fileLen = parse64(map, "fileLen");
    filePath = text(map, "filePath");
    id = parse64(map, "id");
    isDevice = boolean(map, "isDevice");
    isFile = boolean(map, "isFile");
    isHidden = boolean(map, "isHidden");
    // Any non-zero number is stored as 1, so 2 comes back as 1.
    isImport = boolean(map, "isImport") ? 1 : 0;
    lastModified = parse64(map, "lastModified");
    name = text(map, "name");
    parent = text(map, "parent");
    size = text(map, "size");
    url = text(map, "url");
}

ZrFileInfo USBInfo::toFileInfo() const
{
    ZrFileInfo file;
    // Makes ZrFileInfo::equals() compare paths instead of id and checksum.
    file.isUsb = true;
    file.fileLen = fileLen;
    file.filePath = filePath;
    // Copied, not computed, so mediaType() has to run before this if the name or isFile has
    // changed. isDevice and isImport are not carried over.
    file.type = type;
    file.id = id;
    file.isFile = isFile;
    file.isHidden = isHidden;
    file.lastModified = lastModified;
    file.name = name;
    file.parent = parent;
    file.size = size;
    file.url = url;
    return file;
}

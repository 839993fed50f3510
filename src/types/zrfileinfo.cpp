/*
 * Holds the behaviour of the general file record: its QML map form, the set-up of a new folder
 * row, comparison, day sections and media type. The flags isUsb, isSamba and isFile steer the last
 * steps, so they must be set before equals() or mediaType() is called. sectionName() and
 * mediaType() also store their result in the record, which is why they are not const.
 */
#include "zrfileinfo.h"

#include "types/mediatypetable.h"

#include "types/mapvalue.h"

#include <QtCore/QDateTime>

// A non-empty section is later returned by sectionName() as given; an empty one leaves it to be
// worked out from lastModified.
ZrFileInfo::ZrFileInfo(int type, const QString& name, qint64 lastModified, qint64 fileLen, const QString& section)
    : type(type)
    , name(name)
    , lastModified(lastModified)
    , fileLen(fileLen)
    , sectionCache(section)
{
}

QVariantMap ZrFileInfo::toJSValue() const
{
    using MapValue::text64;
    return QVariantMap {
        { QStringLiteral("local"), local },
        { QStringLiteral("type"), type },
        { QStringLiteral("name"), name },
        { QStringLiteral("isFile"), isFile },
        { QStringLiteral("isHidden"), isHidden },
        { QStringLiteral("isSamba"), isSamba },
        { QStringLiteral("filePath"), filePath },
        { QStringLiteral("parent"), parent },
        { QStringLiteral("lastModified"), text64(lastModified) },
        { QStringLiteral("fileLen"), text64(fileLen) },
        { QStringLiteral("id"), text64(id) },
        { QStringLiteral("downStatus"), downStatus },
        { QStringLiteral("status"), status },
        { QStringLiteral("publicType"), publicType },
        { QStringLiteral("isCollect"), isCollect },
        { QStringLiteral("ower"), ower },
        { QStringLiteral("createTime"), text64(createTime) },
        { QStringLiteral("labelId"), text64(labelId) },
        { QStringLiteral("mime_type"), mime_type },
        { QStringLiteral("fileMd5"), fileMd5 },
        { QStringLiteral("size"), size },
        { QStringLiteral("videoTime"), text64(videoTime) },
        { QStringLiteral("url"), url },
        { QStringLiteral("isUsb"), isUsb },
        { QStringLiteral("groupId"), text64(groupId) },
        { QStringLiteral("fileCatetory"), fileCatetory },
        { QStringLiteral("upPath"), upPath },
        { QStringLiteral("mode"), mode },
        { QStringLiteral("shareId"), shareId },
        { QStringLiteral("extractedCode"), extractedCode },
    };
}

// Reads the map form back, except "publicType", which keeps its present value. The 64-bit fields
// must be plain decimal text as toJSValue() writes them, since parse64() turns other text into 0.
void ZrFileInfo::fromJSValue(const QVariantMap& map)
{
    if (map.isEmpty())
        return;
    using namespace MapValue;
    local = boolean(map, "local");
    type = integer(map, "type");
    name = text(map, "name");
    isFile = boolean(map, "isFile");
    isHidden = boolean(map, "isHidden");
    isSamba = boolean(map, "isSamba");
    filePath = text(map, "filePath");
    parent = text(map, "parent");
    lastModified = parse64(map, "lastModified");
    fileLen = parse64(map, "fileLen");
    id = parse64(map, "id");
    downStatus = integer(map, "downStatus");
    status = integer(map, "status");
    // Reduced to 0 or 1, whatever non-zero number the map holds.
    isCollect = boolean(map, "isCollect") ? 1 : 0;
    ower = text(map, "ower");
    createTime = parse64(map, "createTime");
    labelId = parse64(map, "labelId");
    mime_type = text(map, "mime_type");
    fileMd5 = text(map, "fileMd5");
    size = text(map, "size");
    videoTime = parse64(map, "videoTime");
    url = text(map, "url");
    isUsb = boolean(map, "isUsb");
    groupId = parse64(map, "groupId");
    fileCatetory = integer(map, "fileCatetory");
    upPath = text(map, "upPath");
    mode = integer(map, "mode");
    shareId = text(map, "shareId");
    extractedCode = text(map, "extractedCode");
}

ZrFileInfo& ZrFileInfo::newFolder(qint64 parentId, const QString& folderName, qint64 folderId)
{
    Q_UNUSED(parentId) // the placeholder row needs no parent
    id = folderId;
    name = folderName;
    // One clock reading serves both fields, so they are exactly equal in a new folder.
    lastModified = createTime = QDateTime::currentMSecsSinceEpoch();
    downStatus = status = publicType = 1;
    // Lets mediaType() choose the folder type; type itself is not set here.
    isFile = false;
    isCollect = 0;
    labelId = 0;
    editType = 1;
    return *this;
}

// Only this record's isUsb picks the rule, so compare entries of the same kind. Elsewhere the
// checksum counts beside the id: the same id with another fileMd5 is a different entry, while two
// records with empty checksums are told apart by id alone.
bool ZrFileInfo::equals(const ZrFileInfo& other) const
{
    if (isUsb)
        return filePath == other.filePath;
    return id == other.id && fileMd5 == other.fileMd5;
}

// Gives the local midnight of lastModified as text in ms, so entries of one day share a section.
// In UTC, 1700000000000 gives "1699920000000". Once filled, the text stays, even if newFolder() or
// fromJSValue() sets another lastModified.
QString ZrFileInfo::sectionName()
{
    if (sectionCache.isEmpty()) {
        const QDate day = QDateTime::fromMSecsSinceEpoch(lastModified).date();
        sectionCache = QString::number(QDateTime(day, QTime(0, 0)).toMSecsSinceEpoch());
    }
    return sectionCache;
}

int ZrFileInfo::mediaType()
{
    // Samba is tested first, so it wins over isFile and the name's suffix is then ignored.
    if (isSamba)
        type = MediaTypeTable::Smb;
    else if (isFile)
        type = MediaTypeTable::ofName(name);
    else
        type = MediaTypeTable::Folder;
    return type;
}

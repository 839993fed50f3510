/*
 * Copies the fields two record types have in common between a record and a QVariantMap, so that a
 * record can go out to QML and be rebuilt from what comes back. Both templates accept whichever
 * Row has these members. A key or its text form changed in writeShared must change in readShared
 * too, or the field reads back as its default.
 */
#pragma once

#include <QtCore/QString>
#include <QtCore/QVariantMap>

// The keys both transfer records share in their QML map form, written and read
// alike: 64-bit values as decimal text, a missing key as 0, false or empty.
namespace TransferMapForm {

// A missing key arrives as an invalid QVariant, whose empty string fails to parse and so gives 0.
inline qint64 int64Of(const QVariant& v)
{
    return v.toString().toLongLong(nullptr, 10);
}

// insert() replaces a key already in m and leaves the others, so a caller's own keys can stand
// beside these.
template <typename Row>
void writeShared(QVariantMap& m, const Row& r)
{
    m.insert(QStringLiteral("fId"), r.fId);
    m.insert(QStringLiteral("isFolder"), r.isFolder);
    m.insert(QStringLiteral("fileType"), r.fileType);
    m.insert(QStringLiteral("fileName"), r.fileName);
    m.insert(QStringLiteral("filePath"), r.filePath);
    m.insert(QStringLiteral("accessId"), r.accessId);
    m.insert(QStringLiteral("deviceId"), r.deviceId);
    m.insert(QStringLiteral("fileMd5"), r.fileMd5);
    // As text because a JavaScript number is a double, exact only up to 2^53: 9007199254740993
    // would become 9007199254740992.
    m.insert(QStringLiteral("fileWriteLen"), QString::number(r.fileWriteLen));
    m.insert(QStringLiteral("fileSize"), QString::number(r.fileSize));
    m.insert(QStringLiteral("createTime"), QString::number(r.createTime));
    m.insert(QStringLiteral("fileState"), r.fileState);
    m.insert(QStringLiteral("msg"), r.msg);
    m.insert(QStringLiteral("progress"), r.progress);
    m.insert(QStringLiteral("taskId"), r.taskId);
    m.insert(QStringLiteral("isSubItem"), r.isSubItem);
    m.insert(QStringLiteral("pId"), r.pId);
    m.insert(QStringLiteral("speed"), r.speed);
    m.insert(QStringLiteral("num"), r.num);
}

// Assigns each shared field whether or not its key is there: a partial map resets the others in r
// instead of keeping their old values.
template <typename Row>
void readShared(const QVariantMap& m, Row& r)
{
    r.fId = m.value(QStringLiteral("fId")).toInt();
    r.isFolder = m.value(QStringLiteral("isFolder")).toBool();
    r.fileType = m.value(QStringLiteral("fileType")).toInt();
    r.fileName = m.value(QStringLiteral("fileName")).toString();
    r.filePath = m.value(QStringLiteral("filePath")).toString();
    r.accessId = m.value(QStringLiteral("accessId")).toString();
    r.deviceId = m.value(QStringLiteral("deviceId")).toString();
    r.fileMd5 = m.value(QStringLiteral("fileMd5")).toString();
    r.fileWriteLen = int64Of(m.value(QStringLiteral("fileWriteLen")));
    r.fileSize = int64Of(m.value(QStringLiteral("fileSize")));
    r.createTime = int64Of(m.value(QStringLiteral("createTime")));
    r.fileState = m.value(QStringLiteral("fileState")).toInt();
    r.msg = m.value(QStringLiteral("msg")).toString();
    r.progress = m.value(QStringLiteral("progress")).toFloat();
    r.taskId = m.value(QStringLiteral("taskId")).toString();
    r.isSubItem = m.value(QStringLiteral("isSubItem")).toBool();
    r.pId = m.value(QStringLiteral("pId")).toInt();
    r.speed = m.value(QStringLiteral("speed")).toInt();
    r.num = m.value(QStringLiteral("num")).toInt();
}

} // namespace TransferMapForm

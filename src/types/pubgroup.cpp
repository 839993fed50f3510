/*
 * Converts a public group to and from the map that QML sees. Both directions must keep the same
 * key spellings, "ower" included, because a key that is not found reads as zero or empty text.
 */
#include "pubgroup.h"

QVariantMap PubGroup::toJsonValue() const
{
    return QVariantMap{
        {QStringLiteral("gId"), gId},
        {QStringLiteral("gName"), gName},
        {QStringLiteral("ower"), ower},
        {QStringLiteral("userName"), userName},
        {QStringLiteral("memberAuthority"), memberAuthority},
        {QStringLiteral("status"), status},
        {QStringLiteral("totalSize"), totalSize},
        {QStringLiteral("diskSerial"), diskSerial},
        {QStringLiteral("createTime"), createTime},
        {QStringLiteral("lastModified"), lastModified},
    };
}

void PubGroup::fromJsonValue(const QVariantMap& map)
{
    // Without this return an empty map would reset the whole group, its gId to 0 included.
    if (map.isEmpty())
        return;
    gId = map.value(QStringLiteral("gId")).toInt();
    gName = map.value(QStringLiteral("gName")).toString();
    ower = map.value(QStringLiteral("ower")).toString();
    userName = map.value(QStringLiteral("userName")).toString();
    // The map has to carry this key: a missing one reads as 0, the manager value, for which
    // isAuth() is true.
    memberAuthority = map.value(QStringLiteral("memberAuthority")).toInt();
    status = map.value(QStringLiteral("status")).toInt();
    // toLongLong() takes a number or decimal text, so either form of the size is read.
    totalSize = map.value(QStringLiteral("totalSize")).toLongLong();
    diskSerial = map.value(QStringLiteral("diskSerial")).toString();
    createTime = map.value(QStringLiteral("createTime")).toLongLong();
    lastModified = map.value(QStringLiteral("lastModified")).toLongLong();
}

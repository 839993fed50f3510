/*
 * Carries a share link between its record and the map QML works with, and builds the texts for
 * sharing and copying. Dates and ids of 64 bits leave as numbers and come back through wide(),
 * which accepts numbers and text. Writer and reader spell the keys separately, so a key renamed in
 * one alone makes its field read as the type's zero.
 */
#include "extlink.h"

#include "mapvalue.h"

#include <QtCore/QCoreApplication>

namespace {

// A 64-bit value of the map: QML hands back numbers, other callers text.
qint64 wide(const QVariantMap& map, const char* key)
{
    // Text "1700000000000" goes through parse64(), a double 1.7e12 is converted directly, and both
    // give 1700000000000. A missing key is an invalid value, not a string, and ends as 0.
    const QVariant value = map.value(QLatin1String(key));
    if (value.type() == QVariant::String)
        return MapValue::parse64(map, key);
    return value.toLongLong();
}

} // namespace

QVariantMap Extlink::toJsonValue() const
{
    QVariantMap map;
    map.insert(QStringLiteral("modify_date"), modify_date);
    map.insert(QStringLiteral("create_date"), create_date);
    map.insert(QStringLiteral("createdDate"), createdDate);
    map.insert(QStringLiteral("reportCount"), static_cast<int>(reportCount));
    map.insert(QStringLiteral("shareId"), shareId);
    map.insert(QStringLiteral("deviceId"), deviceId);
    map.insert(QStringLiteral("deviceName"), deviceName);
    map.insert(QStringLiteral("title"), title);
    map.insert(QStringLiteral("userId"), userId);
    map.insert(QStringLiteral("userNickname"), userNickname);
    map.insert(QStringLiteral("extractedCode"), extractedCode);
    map.insert(QStringLiteral("fileId"), fileId);
    map.insert(QStringLiteral("url"), url);
    map.insert(QStringLiteral("code"), code);
    map.insert(QStringLiteral("userVisitTime"), userVisitTime);
    map.insert(QStringLiteral("resVisitTime"), resVisitTime);
    return map;
}

void Extlink::fromJsonValue(const QVariantMap& map)
{
    if (map.isEmpty())
        return;
    modify_date = MapValue::text(map, "modify_date");
    create_date = MapValue::text(map, "create_date");
    createdDate = wide(map, "createdDate");
    reportCount = wide(map, "reportCount");
    shareId = MapValue::text(map, "shareId");
    deviceId = MapValue::text(map, "deviceId");
    deviceName = MapValue::text(map, "deviceName");
    title = MapValue::text(map, "title");
    userNickname = MapValue::text(map, "userNickname");
    // A new record starts with true here, but a map without the key sets false.
    extractedCode = MapValue::boolean(map, "extractedCode");
    fileId = wide(map, "fileId");
    url = MapValue::text(map, "url");
    code = MapValue::text(map, "code");
    userVisitTime = MapValue::integer(map, "userVisitTime");
    resVisitTime = MapValue::integer(map, "resVisitTime");
}

QString Extlink::shareTo() const
{
    // One arg() call fills the three markers in a single pass. Chained calls would scan inserted
    // text again, and the "%2" of an escaped "%2F" in the url would be taken for a marker.
    return QCoreApplication::translate("Extlink", "%1\n%2\nCode:\n%3").arg(title, url, code);
}

QString Extlink::copyTo() const
{
    // With code "ab12", "u?id=7" becomes "u?id=7&code=ab12"; the "&" relies on the url already
    // having a query part.
    return code.isEmpty() ? url : url + QStringLiteral("&code=") + code;
}

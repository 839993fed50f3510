/*
 * Converts a label to and from its QML map and stamps a newly made one with the current time. Ids,
 * times and counts travel as decimal text, so an id such as 9007199254740993, which a double would
 * round, comes back whole.
 */
#include "labelinfo.h"

#include "types/mapvalue.h"

#include <QtCore/QDateTime>

QVariantMap LabelInfo::toJSValue() const
{
    using MapValue::text64;
    return QVariantMap {
        { QStringLiteral("id"), text64(id) },
        { QStringLiteral("name"), name },
        { QStringLiteral("updateTime"), text64(updateTime) },
        { QStringLiteral("owner"), owner },
        { QStringLiteral("imgId"), text64(imgId) },
        { QStringLiteral("fileNum"), text64(fileNum) },
    };
}

void LabelInfo::fromJSValue(const QVariantMap& map)
{
    using namespace MapValue;
    id = parse64(map, "id");
    name = text(map, "name");
    updateTime = parse64(map, "updateTime");
    owner = text(map, "owner");
    imgId = parse64(map, "imgId");
    fileNum = parse64(map, "fileNum");
}

LabelInfo& LabelInfo::create(const QString& labelName, qint64 labelId)
{
    id = labelId;
    name = labelName;
    // Taken from this computer's clock.
    updateTime = QDateTime::currentMSecsSinceEpoch();
    return *this;
}

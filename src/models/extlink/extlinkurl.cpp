#include "extlinkurl.h"

void ExtlinkUrl::clear()
{
    shareId.clear();
    code.clear();
    url.clear();
}

QVariantMap ExtlinkUrl::toJsonValue() const
{
    QVariantMap map;
    map.insert(QStringLiteral("shareId"), shareId);
    map.insert(QStringLiteral("code"), code);
    map.insert(QStringLiteral("url"), url);
    return map;
}

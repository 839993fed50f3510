#pragma once

#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtCore/QVariantMap>

// Reading and writing the QML map forms of the records. A missing key reads as
// an invalid value, which every conversion turns into the type's zero.
namespace MapValue {

// 64-bit values travel to QML as decimal text: a double carries only 53 bits.
inline QString text64(qint64 value)
{
    return QString::number(value);
}

inline bool boolean(const QVariantMap& map, const char* key)
{
    return map.value(QLatin1String(key)).toBool();
}

inline int integer(const QVariantMap& map, const char* key)
{
    return map.value(QLatin1String(key)).toInt();
}

inline QString text(const QVariantMap& map, const char* key)
{
    return map.value(QLatin1String(key)).toString();
}

// The value's text read as a plain base-10 integer; anything else (an exponent
// form such as "1.6e+12", letters) gives 0.
inline qint64 parse64(const QVariantMap& map, const char* key)
{
    bool ok = false;
    const qint64 value = map.value(QLatin1String(key)).toString().toLongLong(&ok, 10);
    return ok ? value : 0;
}

// A 64-bit integer conversion that takes numbers (doubles included) and numeric
// text: the folder and disk maps carry their 64-bit values as numbers.
inline qint64 number64(const QVariantMap& map, const char* key)
{
    return map.value(QLatin1String(key)).toLongLong();
}

} // namespace MapValue

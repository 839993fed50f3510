/*
 * Converts a device record to and from the variant map the QML pages work with, and derives a few
 * display values from it. Tables pair a map key with a pointer to the matching member, and
 * toJSValue and fromJSValue walk the same tables, so one added table row makes a field travel both
 * ways. Fields outside the tables, such as the capacities, keep their present value when a map is
 * read in.
 */
#include "types/deviceinfo.h"

#include "utils/utils.h"

namespace {

// The keys the QML map shares with the record, each with its field. The map is
// interface to the pages: the key names are kept as they are.
struct TextKey {
    // Must stay plain Latin-1 text: both directions wrap it in QLatin1String, which does no UTF-8
    // decoding.
    const char* key;
    QString DeviceInfo::*field;
};
struct BoolKey {
    const char* key;
    bool DeviceInfo::*field;
};
struct IntKey {
    const char* key;
    int DeviceInfo::*field;
};
struct Int64Key {
    const char* key;
    qint64 DeviceInfo::*field;
};

const TextKey kTextKeys[] = {
    {"accessId", &DeviceInfo::accessId},
    {"appCode", &DeviceInfo::appCode},
    {"applyHeadImg", &DeviceInfo::applyHeadImg},
    {"applyUserName", &DeviceInfo::applyUserName},
    {"atoCode", &DeviceInfo::atoCode},
    {"deviceId", &DeviceInfo::deviceId},
    {"deviceOwnerName", &DeviceInfo::deviceOwnerName},
    {"deviceSN", &DeviceInfo::deviceSN},
    {"locationIp", &DeviceInfo::locationIp},
    {"port", &DeviceInfo::port},
    {"ownerAccessId", &DeviceInfo::ownerAccessId},
    {"ownerImg", &DeviceInfo::ownerImg},
    {"ownerName", &DeviceInfo::ownerName},
    {"realIp", &DeviceInfo::realIp},
    {"upnpPort", &DeviceInfo::upnpPort},
    {"downloadPort", &DeviceInfo::downloadPort},
    {"smallPicPort", &DeviceInfo::smallPicPort},
    {"wsPort", &DeviceInfo::wsPort},
    {"upnpWsPort", &DeviceInfo::upnpWsPort},
    {"local_hport", &DeviceInfo::local_hport},
    {"local_hsport", &DeviceInfo::local_hsport},
    {"local_wsport", &DeviceInfo::local_wsport},
    {"local_wssport", &DeviceInfo::local_wssport},
    {"local_udpport", &DeviceInfo::local_udpport},
    {"upnp_hport", &DeviceInfo::upnp_hport},
    {"upnp_hsport", &DeviceInfo::upnp_hsport},
    {"upnp_wsport", &DeviceInfo::upnp_wsport},
    {"upnp_wssport", &DeviceInfo::upnp_wssport},
};

const BoolKey kBoolKeys[] = {
    {"isDefault", &DeviceInfo::isDefault},
    {"online", &DeviceInfo::online},
    {"udpOnline", &DeviceInfo::udpOnline},
    {"p2pSupported", &DeviceInfo::p2pSupported},
    {"disExtranetAccess", &DeviceInfo::disExtranetAccess},
};

const IntKey kIntKeys[] = {
    {"devicePermission", &DeviceInfo::devicePermission},
    {"isShare", &DeviceInfo::isShare},
    {"lastLauncherCode", &DeviceInfo::lastLauncherCode},
    {"type", &DeviceInfo::type},
    {"localState", &DeviceInfo::localState},
    {"protocol", &DeviceInfo::protocol},
    {"upnpState", &DeviceInfo::upnpState},
};

// 64-bit values travel as decimal text: QML numbers are doubles.
const Int64Key kInt64Keys[] = {
    {"experienceTime", &DeviceInfo::experienceTime},
    {"reqDate", &DeviceInfo::reqDate},
};

} // namespace

QVariantMap DeviceInfo::toJSValue() const
{
    QVariantMap map;
    for (const TextKey& k : kTextKeys)
        map.insert(QLatin1String(k.key), this->*k.field);
    map.insert(QStringLiteral("deviceName"), deviceOwnerName);
    for (const BoolKey& k : kBoolKeys)
        map.insert(QLatin1String(k.key), this->*k.field);
    for (const IntKey& k : kIntKeys)
        map.insert(QLatin1String(k.key), this->*k.field);
    // Text keeps digits a double would lose: 9007199254740993 goes out unchanged, while as a QML
    // number it would become 9007199254740992.
    for (const Int64Key& k : kInt64Keys)
        map.insert(QLatin1String(k.key), QString::number(this->*k.field));
    map.insert(QStringLiteral("deviceType"), Utils::getDeviceType(deviceSN));
    map.insert(QStringLiteral("deviceIcon"), Utils::getDeviceIcon(deviceSN));
    // Goes out as formatted text for display, so the exact number cannot be recovered from the
    // map.
    map.insert(QStringLiteral("userSize"), Utils::fileSizeFormat(userSize));
    return map;
}

// An empty map counts as no data and leaves the record untouched. With any other map a missing key
// is not skipped: value() then gives an invalid variant, which turns into an empty string, false
// or 0 and overwrites the field. Callers therefore need to pass a complete map, such as one from
// toJSValue.
void DeviceInfo::fromJSValue(const QVariantMap& map)
{
    if (map.isEmpty())
        return;
    // The derived keys ("deviceName", "deviceType", "deviceIcon", "userSize") are
    // not read back: the name comes from "deviceOwnerName".
    for (const TextKey& k : kTextKeys)
        this->*k.field = map.value(QLatin1String(k.key)).toString();
    for (const BoolKey& k : kBoolKeys)
        this->*k.field = map.value(QLatin1String(k.key)).toBool();
    for (const IntKey& k : kIntKeys)
        this->*k.field = map.value(QLatin1String(k.key)).toInt();
    // Text that is not a whole decimal number gives 0, as does a missing key.
    for (const Int64Key& k : kInt64Keys)
        this->*k.field = map.value(QLatin1String(k.key)).toString().toLongLong(nullptr, 10);
}

float DeviceInfo::getPval() const
{
    // The used share, as the size text shows it: the device reports the used
    // and the free space (residualCapacity), which together make the capacity.
    if (capacity <= 0)
        return 0;
    // Casting before the division keeps the fraction: 100 used of 400 gives 0.25. The early return
    // above keeps a zero capacity from being a divisor.
    return static_cast<float>(userdCapacity) / static_cast<float>(capacity);
}

// The free share, the counterpart of getPval: with 300 free of 400 it gives 0.75. An unknown
// capacity gives 0 in both methods, so the two add up to 1 only when a capacity is known.
float DeviceInfo::getPval2() const
{
    if (capacity <= 0)
        return 0;
    return static_cast<float>(residualCapacity) / static_cast<float>(capacity);
}

QString DeviceInfo::getDeviceColor() const
{
    QString serial = deviceSN;
    return Utils::getDeviceColor(serial);
}

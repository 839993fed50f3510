/*
 * Builds network SDK instances set up against the simulated device server, and gives tests the
 * small file, JSON and byte helpers they share. A test gets an instance from newSdk, already
 * initialised and given its user, then passes it to connectLan, which switches it to a simulated
 * device on the loopback address. Empty app URL or access id options fall back to the simulator's
 * own values.
 */
#include "netsdktest.h"

#include <QFile>
#include <QJsonDocument>

namespace netsdktest {

const char kAppId[] = "zr-test-app";
const char kAppKey[] = "zr-test-key";

// The same seed gives the same bytes, and a shorter result is a prefix of a longer one. Seed 0
// first becomes 1013904223, whose top byte is 60; the low bits of such a generator repeat quickly.
QByteArray randomBytes(int n, quint32 seed)
{
    QByteArray b(n, Qt::Uninitialized);
    for (int i = 0; i < n; ++i) {
        seed = seed * 1664525u + 1013904223u;
        b[i] = char(seed >> 24);
    }
    return b;
}

// Malformed text, or JSON that is not an object, gives an empty object.
QJsonObject parseObject(const std::string& text)
{
    return QJsonDocument::fromJson(QByteArray::fromStdString(text)).object();
}

// A file that can't be opened reads like an empty one.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(data) == data.size();
}

// ------------------------------------------------------------------ instances

std::unique_ptr<zandoril_network_sdk> newSdk(DeviceSimFixture& sim, const SdkOptions& options)
{
    std::unique_ptr<zandoril_network_sdk> sdk(new zandoril_network_sdk());
    zr::zandoril_channel_option option;
    option.app_url = (options.appUrl.isEmpty() ? sim.cloudUrl() : options.appUrl).toStdString();
    option.ws_url = options.wsUrl.toStdString();
    option.log_path = options.logPath.toStdString();
    option.version = "2.6";
    option.language = "en";
    option.app_id = kAppId;
    option.app_key = kAppKey;
    // A negative value keeps the option's own default, while 0 is passed on.
    if (options.heartbeatSeconds >= 0)
        option.heartbeat_seconds = options.heartbeatSeconds;
    if (options.minSpeedBytes >= 0)
        option.min_speed_bytes = options.minSpeedBytes;
    if (options.minSpeedSeconds >= 0)
        option.min_speed_seconds = options.minSpeedSeconds;
    sdk->init(option);
    model::user_info user;
    user.access_id = (options.accessId.isEmpty() ? sim.accessId() : options.accessId).toStdString();
    user.cookie = "session-cookie";
    sdk->set_user_info(user);
    return sdk;
}

model::device_info deviceInfo(DeviceSimFixture& sim, int index)
{
    model::device_info info;
    info.device_id = sim.deviceId(index).toStdString();
    info.access_id = sim.accessId().toStdString();
    info.device_sn = sim.deviceSn(index).toStdString();
    info.ip = "127.0.0.1";
    info.port = std::to_string(sim.devicePort(index));
    return info;
}

bool connectLan(DeviceSimFixture& sim, zandoril_network_sdk& sdk, int index)
{
    protocol::response resp;
    return sdk.switch_device(deviceInfo(sim, index), &resp) && resp.code == 1;
}

QString recordedHeader(const QJsonObject& record, const char* name)
{
    const QJsonObject headers = record.value(QStringLiteral("headers")).toObject();
    // HTTP header names ignore case, so a direct key lookup could miss one.
    for (auto it = headers.begin(); it != headers.end(); ++it)
        if (it.key().compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return it.value().toString();
    return QString();
}

} // namespace netsdktest

// Helpers of the network library's tests: a library instance set up against
// the test device server (the callback observers are in tests/support).
#pragma once

#include "devicesimfixture.h"
#include "sessionobserver.h"
#include "transferobserver.h"
#include "uploadobserver.h"

#include <netsdk/zandoril_network_sdk.h>

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace netsdktest {

namespace zr = sdk::cores::zandoril;
namespace model = sdk::cores::model;
namespace protocol = sdk::cores::protocol;
using sdk::plugins::zandoril_network_sdk;

extern const char kAppId[];
extern const char kAppKey[];

QByteArray randomBytes(int n, quint32 seed);
QJsonObject parseObject(const std::string& text);
QByteArray readFile(const QString& path);
bool writeFile(const QString& path, const QByteArray& data);

// A library instance pointed at the server, signed in as its account.
// Options left at zero keep the library's defaults.
struct SdkOptions {
    QString appUrl;   // empty: the server's cloud
    QString wsUrl;
    QString logPath;
    int heartbeatSeconds = -1;
    int minSpeedBytes = -1;
    int minSpeedSeconds = -1;
    QString accessId;   // empty: the server's account
};

std::unique_ptr<zandoril_network_sdk> newSdk(DeviceSimFixture& sim, const SdkOptions& options = SdkOptions());
model::device_info deviceInfo(DeviceSimFixture& sim, int index = 0);
bool connectLan(DeviceSimFixture& sim, zandoril_network_sdk& sdk, int index = 0);

// The value of a recorded request's header, whatever its case.
QString recordedHeader(const QJsonObject& record, const char* name);

} // namespace netsdktest

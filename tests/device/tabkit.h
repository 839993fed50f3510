#pragma once

// Device tabs on an application object signed in to the test device server,
// for the session and tab-closing tests.

#include "devicesimfixture.h"
#include "recorder.h"

#include "storages/zandorilsdk.h"
#include "storages/zandoriltab.h"
#include "storages/zandoriluser.h"
#include "types/deviceinfo.h"
#include "utils/utils.h"

#include <QtTest/QtTest>

#include <memory>

namespace tabkit {

constexpr int kWaitMs = 20000;

// Signs the application's account in with the server's cloud account.
inline void signIn(DeviceSimFixture& sim, ZandorilSdk& sdk)
{
    QVERIFY(sim.control("account/reset", {{"captcha", true}}).value("code").toInt() == 1);
    QVERIFY(sim.control("account/trust", {{"deviceKey", sdk.deviceUUID()}}).value("code").toInt() == 1);
    ZandorilUser* user = sdk.userService();
    Recorder logins(user, &ZandorilUser::rAccountLogin);
    QString password = sim.demoPassword();
    user->accountLogin(sim.demoPhone(), Utils::getSha1(password));
    QTRY_COMPARE_WITH_TIMEOUT(logins.size(), 1, kWaitMs);
    QCOMPARE(logins.at(0).at(0).toInt(), 1);
}

// Device index of the server as the account's device list gives it.
inline QVariantMap deviceMap(const DeviceSimFixture& sim, int index, const QString& appCode = QStringLiteral("4061"))
{
    DeviceInfo d;
    d.deviceId = sim.deviceId(index);
    d.accessId = sim.accessId();
    d.deviceSN = sim.deviceSn(index);
    d.deviceOwnerName = QStringLiteral("Device %1").arg(index);
    d.locationIp = QStringLiteral("127.0.0.1");
    d.port = QString::number(sim.devicePort(index));
    d.local_hport = d.port;
    d.local_hsport = d.port;
    d.appCode = appCode;
    d.online = true;
    return d.toJSValue();
}

inline std::unique_ptr<ZandorilTab> openTab(const DeviceSimFixture& sim, ZandorilSdk& sdk, int index,
                                            const QString& appCode = QStringLiteral("4061"))
{
    std::unique_ptr<ZandorilTab> tab(new ZandorilTab());
    tab->setZr(&sdk);
    tab->setDeviceInfoMap(deviceMap(sim, index, appCode));
    return tab;
}

// init() and the first connection result; false when none came or it was
// not expectCode.
inline bool connectTab(ZandorilTab& tab, int expectCode = 1)
{
    QSignalSpy states(&tab, &ZandorilTab::rConnectState);
    tab.init();
    if (!states.wait(kWaitMs) && states.isEmpty())
        return false;
    return states.first().at(0).toInt() == expectCode;
}

} // namespace tabkit

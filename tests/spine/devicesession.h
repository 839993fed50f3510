#pragma once

// A device session for tests: the session interface over one real library
// instance connected to a device of the test device server, as a device tab
// holds one. The device tab itself is not part of these tests.

#include "storages/zandoril.h"
#include "types/deviceinfo.h"
#include "types/userinfo.h"

#include <netsdk/zandoril_network_sdk.h>

#include <QtCore/QMutex>
#include <QtCore/QString>
#include <QtCore/QVector>

#include <atomic>
#include <memory>

class DeviceSimFixture;

class DeviceSession : public Zandoril, public sdk::cores::zandoril::zandoril_observer {
public:
    DeviceSession();
    ~DeviceSession() override;

    // Where a device of the test device server is, for a process that did not
    // start the server itself.
    struct Target {
        QString cloudUrl;    // "https://127.0.0.1:<port>"
        QString cloudHost;   // "127.0.0.1:<port>"
        QString accessId;
        QString deviceId;
        QString deviceSn;
        quint16 port = 0;
    };
    static Target targetOf(DeviceSimFixture& sim, int index = 0);

    // What the session's library instance signs its requests with.
    static constexpr const char* kAppId = "9D5167B7F97C580C79B72DD3F3454342";
    static constexpr const char* kAppKey = "22280F64BE82907B064BC6F7AA46DF33";

    // Connects to device index of sim; false when the device does not answer.
    bool connect(DeviceSimFixture& sim, int index = 0);
    bool connect(const Target& target);
    // The route the library reported: 2 same local network, 4 remote.
    int route() const { return m_route.load(); }
    // Connects again to the same device, as a device tab does once the
    // library reported the route lost; false when the device does not answer.
    bool reconnect();

    // Takes the session offline (is_online false, no device call goes out) and
    // back, as a device tab does when its link drops and returns.
    void setOnline(bool online) { m_offline = !online; }

    // Wake-up notices in the order they came (true shown, false hidden).
    QVector<bool> wakeups();

    bool device_online(const NetworkShare& share, const device_access_func& access) override;
    bool connect_to(const sdk::cores::model::device_info&, sdk::cores::protocol::response*) override { return false; }
    bool connect_tab(const DeviceInfo&, sdk::cores::protocol::response*) override { return false; }
    bool try_connect(sdk::cores::protocol::response*) override { return false; }
    bool is_online() override { return m_connected && !m_offline; }
    bool is_local() override { return m_route == 2 || m_route == 3; }
    bool isLocalLogin() override { return false; }
    QString appCookiePrefix() override { return QString(); }
    QString appUrl() override { return m_cloudHost; }
    QString appWsUrl() override { return QString(); }
    QString appDeviceId() override { return m_device.deviceId; }
    int appMode() override { return 1; }
    QString downloadPath() override { return QString(); }
    void upStateChange() override {}
    void downStateChange() override {}
    void upTaskNumUpdate() override {}
    void downTaskNumUpdate() override {}
    UserInfo getCurUserInfo() override { return m_user; }
    DeviceInfo getCurDeviceInfo() override { return m_device; }
    // The record the test sets up.
    DeviceInfo& deviceInfo() { return m_device; }
    int getCurrentDeviceType() override { return 0; }
    bool isPCDevice() override { return false; }
    // The session's network state as the interface counts it: -1 offline, 0
    // connected without a route, 1 same local network, 2 UPnP, 3 remote.
    int netState() override;
    bool noUploadPower() override { return false; }
    ThumbI* thumbI() override { return nullptr; }
    sdk::plugins::zandoril_network_sdk* networkSdk() override { return m_sdk.get(); }
    void showLoading() override {}
    void cancelLading() override {}
    void notifyStatus(int, QString, ToastLevel) override {}
    void wakupNotify(bool isShow) override;

    void on_network_status(sdk::cores::zandoril::network_status status, const std::string&) override
    {
        m_route = int(status);
    }

private:
    std::unique_ptr<sdk::plugins::zandoril_network_sdk> m_sdk;
    // Set by connect and reconnect on the test's thread, read by is_online on
    // the threads of the services that ask it.
    std::atomic<bool> m_connected{false};
    std::atomic<bool> m_offline{false};
    std::atomic<int> m_route{0};
    QString m_cloudHost;
    UserInfo m_user;
    DeviceInfo m_device;
    QMutex m_lock;
    QVector<bool> m_wakeups;
};

#pragma once

// A session for the account-service tests: the session interface over one real
// library instance pointed at the test device server's cloud, as the
// application object and a device tab hold one. It connects (connect_to,
// try_connect) the way a device tab does and records what the account service
// asked of it.

#include "storages/zandoril.h"
#include "types/deviceinfo.h"
#include "types/userinfo.h"

#include <netsdk/zandoril_network_sdk.h>

#include <QtCore/QList>
#include <QtCore/QMutex>
#include <QtCore/QString>

#include <atomic>
#include <memory>

class DeviceSimFixture;

class AccountSession : public Zandoril, public sdk::cores::zandoril::zandoril_observer {
public:
    explicit AccountSession(DeviceSimFixture& sim, const QString& deviceKey = QStringLiteral("test-device-key"));
    ~AccountSession() override;

    // The connection records handed to connect_to, oldest first.
    QList<sdk::cores::model::device_info> connectRecords();
    void setLocalLogin(bool local) { m_localLogin = local; }
    int route() const { return m_route.load(); }

    bool device_online(const NetworkShare& share, const device_access_func& access) override;
    bool connect_to(const sdk::cores::model::device_info& info, sdk::cores::protocol::response* result) override;
    bool connect_tab(const DeviceInfo&, sdk::cores::protocol::response*) override { return false; }
    bool try_connect(sdk::cores::protocol::response* result) override;
    bool is_online() override { return m_route != 0; }
    bool is_local() override { return m_route == 2 || m_route == 3; }
    bool isLocalLogin() override { return m_localLogin; }
    QString appCookiePrefix() override { return QStringLiteral("nzqt.sid=s%3A"); }
    QString appUrl() override { return m_cloudHost; }
    QString appWsUrl() override { return QString(); }
    QString appDeviceId() override { return QString(); }
    int appMode() override { return 1; }
    QString downloadPath() override { return QString(); }
    QString deviceUUID() override { return m_deviceKey; }
    void upStateChange() override {}
    void downStateChange() override {}
    void upTaskNumUpdate() override {}
    void downTaskNumUpdate() override {}
    UserInfo getCurUserInfo() override { return UserInfo(); }
    DeviceInfo getCurDeviceInfo() override { return m_device; }
    int getCurrentDeviceType() override { return 0; }
    bool isPCDevice() override { return false; }
    int netState() override { return m_route; }
    bool noUploadPower() override { return false; }
    ThumbI* thumbI() override { return nullptr; }
    sdk::plugins::zandoril_network_sdk* networkSdk() override { return m_sdk.get(); }
    void showLoading() override {}
    void cancelLading() override {}
    void notifyStatus(int, QString, ToastLevel) override {}
    void wakupNotify(bool) override {}

    void on_network_status(sdk::cores::zandoril::network_status status, const std::string&) override
    {
        m_route = int(status);
    }

private:
    std::unique_ptr<sdk::plugins::zandoril_network_sdk> m_sdk;
    QString m_cloudHost;
    QString m_deviceKey;
    std::atomic<int> m_route{0};
    std::atomic<bool> m_localLogin{false};
    DeviceInfo m_device;
    QMutex m_lock;
    QList<sdk::cores::model::device_info> m_records;
};

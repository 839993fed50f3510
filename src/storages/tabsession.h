#pragma once

#include "storages/zandoril.h"
#include "types/deviceinfo.h"
#include "utils/toasttext.h"

#include <netsdk/types.h>

#include <QtCore/QMutex>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QReadWriteLock>

#include <atomic>
#include <memory>

class QVDownloadManager;
class QVFinishManager;
class QVUploadManager;
class SingleFileDownManager;
class ZandorilDevice;
class ZandorilSdk;
class ZandorilThumb;
class ZandorilUser;

// What a device tab's services hold as their session: the tab's own library
// instance with its connection and bounded reconnection, and the services
// themselves. The page object (ZandorilTab) goes with its page; this part
// outlives it until the services' jobs have ended, so that a job under way
// never reaches a freed session and closing the tab never waits for one.
class TabSession : public QObject, public Zandoril, public sdk::cores::zandoril::zandoril_observer {
    Q_OBJECT
public:
    // Attempts of one reconnection series before the user is asked.
    static constexpr int kMaxTryConnect = 3;

    TabSession();
    ~TabSession() override;

    // What the pages see of the library's network status: -1 offline, 0
    // connecting, 1 local network, 2 UPnP on the local network, 3 remote.
    static int netStateOf(int status);

    // The tab closes: nothing is sent from now on, what is under way ends as
    // unanswered, and the session is freed on a thread of its own once its
    // transfers are written paused and its services have ended. Returns at once.
    static void release(std::unique_ptr<TabSession> session);
    // Waits until every released session is freed (false when timeoutMs passed
    // first): before what they use (the application object) goes.
    static bool waitReleased(int timeoutMs);

    ZandorilUser* user() const { return m_user.get(); }
    ZandorilDevice* device() const { return m_device.get(); }
    ZandorilThumb* thumb() const { return m_thumb.get(); }
    QVUploadManager* upload() const { return m_upload.get(); }
    QVDownloadManager* down() const { return m_down.get(); }
    QVFinishManager* finish() const { return m_finish.get(); }
    SingleFileDownManager* singleDown() const { return m_singleDown.get(); }

    // The handle of the tab's own requests.
    ZR_HANDLE handle() const { return m_handle.value(); }
    // The application object, which holds the signed-in account and the settings.
    void setApp(QObject* app);
    ZandorilSdk* app() const;
    // Whether the app-wide account is signed in: any login, or a cloud one.
    bool appHasLogin(bool cloud) const;
    DeviceInfo currentDevice() const;

    // Starts the library instance with the application's options and account.
    void initNetwork();
    // One attempt of the bounded reconnection series; from any thread.
    void tryConnect();
    int tryConnectNum();
    bool isTryPending();
    // A connection attempt ended; a success starts a new series.
    void connectionEnded(bool connected);
    void setLocalLogin(bool value) { m_isLocalLogin = value; }
    void stopAllTask();
    // No page calls it: transfers stopped, account service cleared, status
    // NONE (not announced), library user emptied.
    void close();

    // Zandoril
    bool device_online(const NetworkShare& share, const device_access_func& access) override;
    bool connect_to(const sdk::cores::model::device_info& info, sdk::cores::protocol::response* result) override;
    bool connect_tab(const DeviceInfo& device, sdk::cores::protocol::response* result) override;
    bool try_connect(sdk::cores::protocol::response* result) override;
    bool is_online() override;
    bool is_local() override;
    bool isLocalLogin() override { return m_isLocalLogin.load(); }
    QString appCookiePrefix() override;
    QString appUrl() override;
    QString appWsUrl() override;
    QString appDeviceId() override;
    int appMode() override;
    QString downloadPath() override;
    QString deviceUUID() override;
    void upStateChange() override { emit upStateChanged(); }
    void downStateChange() override { emit downStateChanged(); }
    void upTaskNumUpdate() override { emit upTaskNumChanged(); }
    void downTaskNumUpdate() override { emit downTaskNumChanged(); }
    UserInfo getCurUserInfo() override;
    DeviceInfo getCurDeviceInfo() override;
    void setDeviceInfo(DeviceInfo& device) override;
    int getCurrentDeviceType() override;
    bool isPCDevice() override;
    int netState() override;
    bool noUploadPower() override;
    ThumbI* thumbI() override;
    sdk::plugins::zandoril_network_sdk* networkSdk() override { return m_sdk.get(); }
    void showLoading() override { emit sg_showLoading(); }
    void cancelLading() override { emit sg_cancelLading(); }
    void notifyStatus(int code, QString message, ToastLevel level) override
    {
        emit sg_notifyStatus(code, ToastText::of(code, message, level), level);
    }
    void wakupNotify(bool isShow) override { emit sg_wakupNotify(isShow); }
    DBHelp* db() override { return nullptr; }
    bool extlink_device(const NetworkShare&, const device_access_func&, APIBase*) override { return false; }
    int status() const { return m_status.load(); }
    quint64 tokenGeneration() override { return m_tokenGeneration.load(); }
    bool takeTokenExpiry(quint64 generation) override;

    // zandoril_observer (library threads).
    void on_status(int code, const std::string& message, int ext) override;
    void on_network_status(sdk::cores::zandoril::network_status status, const std::string& message) override;
    void on_ws_response(const std::string& data) override;

signals:
    // For the tab, from any thread.
    void sg_showLoading();
    void sg_cancelLading();
    void sg_notifyStatus(int code, QString message, ToastLevel level);
    void sg_wakupNotify(bool isShow);
    void sg_deviceConnectFail();
    void netStateChanged();
    void upStateChanged();
    void downStateChanged();
    void upTaskNumChanged();
    void downTaskNumChanged();

private:
    // Hands the sessions released so far each to a thread that frees it.
    static void startReleases();
    // Ends the services and the library instance; may wait for their jobs.
    void finishRelease();
    // The library has fetched a token, or tried to: refusals of the one
    // before are answered already.
    void tokenRenewed();

    ZrHandle m_handle;
    QPointer<QObject> m_app;
    // Held for writing while the library instance switches or reconnects.
    QReadWriteLock m_connectLock;
    std::unique_ptr<sdk::plugins::zandoril_network_sdk> m_sdk;
    // The instance's language follows the window's (GUI thread).
    QMetaObject::Connection m_languageFollow;
    std::atomic<int> m_status{0};
    std::atomic<bool> m_closing{false};
    std::atomic<bool> m_isLocalLogin{false};

    std::unique_ptr<ZandorilUser> m_user;
    std::unique_ptr<QVUploadManager> m_upload;
    std::unique_ptr<ZandorilDevice> m_device;
    std::unique_ptr<ZandorilThumb> m_thumb;
    std::unique_ptr<QVDownloadManager> m_down;
    std::unique_ptr<QVFinishManager> m_finish;
    std::unique_ptr<SingleFileDownManager> m_singleDown;

    // The reconnection series: one attempt at a time, counted since the last
    // successful connection.
    QMutex m_tryLock;
    int m_tryConnectNum = 0;
    bool m_tryPending = false;
    // The current token's generation, and whether its expiry has been taken
    // (written under m_tryLock).
    std::atomic<quint64> m_tokenGeneration{0};
    bool m_expiryTaken = false;
};

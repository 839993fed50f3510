#pragma once

#include "models/ConfigModel/menutypemodel.h"
#include "protocols/getexternaldeviceresp.h"
#include "storages/zandoril.h"
#include "types/deviceinfo.h"
#include "types/zrfolderinfo.h"

#include <netsdk/types.h>

#include <QtCore/QList>
#include <QtCore/QMutex>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QReadWriteLock>
#include <QtCore/QUrl>
#include <QtCore/QVariantMap>
#include <QtQml/QJSValue>

#include <atomic>
#include <memory>

class QJSEngine;
class QVDownloadManager;
class QVFinishManager;
class QVUploadManager;
class SingleFileDownManager;
class ZandorilDevice;
class ZandorilSdk;
class ZandorilThumb;
class ZandorilUser;

// One opened device tab: its own library instance, its own account service,
// transfer managers, file service and thumbnail cache, the connection to the
// device with its bounded reconnection, and the state the device's pages read.
// Every service of the tab holds it as its session.
class ZandorilTab : public QObject, public Zandoril, public sdk::cores::zandoril::zandoril_observer {
    Q_OBJECT
    Q_PROPERTY(QString title READ title NOTIFY titleChanged)
    Q_PROPERTY(int netState READ netState NOTIFY netStateChanged)
    Q_PROPERTY(QVariantMap deviceInfo READ deviceInfo WRITE setDeviceInfoMap NOTIFY deviceInfoChanged)
    Q_PROPERTY(QObject* zr READ zr WRITE setZr NOTIFY zrChanged)
    Q_PROPERTY(QObject* zrDevice READ zrDevice CONSTANT)
    Q_PROPERTY(QObject* zrThumb READ zrThumb CONSTANT)
    Q_PROPERTY(QObject* zrUserMgr READ zrUserMgr CONSTANT)
    Q_PROPERTY(QObject* zrUpload READ zrUpload CONSTANT)
    Q_PROPERTY(QObject* zrDown READ zrDown CONSTANT)
    Q_PROPERTY(QObject* zrFinish READ zrFinish CONSTANT)
    Q_PROPERTY(QObject* zrSingleDown READ zrSingleDown CONSTANT)
    Q_PROPERTY(bool isUserLogin READ isUserLogin CONSTANT)
    Q_PROPERTY(bool isLocalLogin READ isLocalLogin WRITE setIsLocalLogin NOTIFY isLocalLoginChanged)
    // kept: the pages read these spellings
    Q_PROPERTY(int deivceType READ getCurrentDeviceType NOTIFY deviceTypeChange)
    Q_PROPERTY(bool isPCDevice READ isPCDevice NOTIFY isPCDeviceChange)
    Q_PROPERTY(bool isUsbPlug READ isUsbPlug NOTIFY isUsbPlugChange)
    Q_PROPERTY(bool isExtlinkPlug READ isExtlinkPlug NOTIFY isExtlinkPlugChange)
    Q_PROPERTY(bool hasSetDeivce READ hasSetDeivce NOTIFY hasSetDeivceChanged)
    Q_PROPERTY(QJSValue deviceSize READ deviceSize NOTIFY deviceSizeChanged)
    Q_PROPERTY(bool isSort READ isSort WRITE setIsSort NOTIFY isSortChanged)
    Q_PROPERTY(int sortType READ sortType WRITE setSortType NOTIFY sortTypeChanged)
    Q_PROPERTY(bool noUploadPower READ noUploadPower CONSTANT)
    Q_PROPERTY(bool hiddenHome READ hiddenHome NOTIFY hiddenHomeChanged)
    Q_PROPERTY(bool hasGroup READ hasGroup NOTIFY hasGroupChanged)
    Q_PROPERTY(bool isTSRun READ isTSRun NOTIFY isTSRunChanged)
    Q_PROPERTY(bool isUpRun READ isUpRun NOTIFY isUpRunChanged)
    Q_PROPERTY(bool hasUp READ hasUp NOTIFY isUpRunChanged)
    Q_PROPERTY(bool isDwonRun READ isDwonRun NOTIFY isDwonRunChanged)
    Q_PROPERTY(bool hasTaskNum READ hasTaskNum NOTIFY hasTaskNumChanged)
    Q_PROPERTY(int upTaskNum READ upTaskNum NOTIFY upTaskNumChanged)
    Q_PROPERTY(int downTaskNum READ downTaskNum NOTIFY downTaskNumChanged)
    Q_PROPERTY(QJSValue menuType READ menuType NOTIFY menuTypeChanged)

public:
    // What the pages see of the library's network status.
    enum NetState {
        NetOffline = -1,
        NetConnecting = 0,
        NetLocal = 1,
        NetUpnp = 2,
        NetRemote = 3
    };
    Q_ENUM(NetState)

    // Attempts of one reconnection series before the user is asked.
    static constexpr int kMaxTryConnect = 3;
    // Failed external-storage polls in a row that start a reconnection.
    static constexpr int kMaxUsbFailures = 2;

    explicit ZandorilTab(QObject* parent = nullptr);
    ~ZandorilTab() override;

    static int netStateOf(int status);
    static const char* statusName(int status);

    // Properties.
    QString title();
    QVariantMap deviceInfo();
    void setDeviceInfoMap(const QVariantMap& value);
    QObject* zr() const { return m_zr; }
    void setZr(QObject* zr);
    QObject* zrDevice() const;
    QObject* zrThumb() const;
    QObject* zrUserMgr() const;
    QObject* zrUpload() const;
    QObject* zrDown() const;
    QObject* zrFinish() const;
    QObject* zrSingleDown() const;
    bool isUserLogin();
    void setIsLocalLogin(bool value);
    bool isUsbPlug() const { return m_isUsbPlug; }
    bool isExtlinkPlug() const { return true; }
    bool hasSetDeivce() const { return true; }
    QJSValue deviceSize();
    bool isSort() const { return m_isSort; }
    void setIsSort(bool value);
    int sortType() const { return m_sortType; }
    void setSortType(int value);
    bool hiddenHome() const { return m_hiddenHome; }
    bool hasGroup();
    bool isTSRun() const { return isUpRun() || isDwonRun(); }
    bool isUpRun() const;
    bool hasUp() const;
    bool isDwonRun() const;
    bool hasTaskNum() const { return upTaskNum() > 0 || downTaskNum() > 0; }
    int upTaskNum() const;
    int downTaskNum() const;
    QJSValue menuType();

    // Connection and transfer control.
    Q_INVOKABLE void init();
    Q_INVOKABLE void loginDevice(QJSValue value, QString account, QString pwd);
    Q_INVOKABLE void tryConnect();
    Q_INVOKABLE void reConnect();
    Q_INVOKABLE void close();
    Q_INVOKABLE void stopAllTask();
    // Page state.
    Q_INVOKABLE void getUsbState();
    Q_INVOKABLE void getDeviceInfo();
    Q_INVOKABLE void showNoUploadAlertView();
    Q_INVOKABLE void addUploadFiles(QVariantMap value, QList<QUrl> paths);
    Q_INVOKABLE void goUploadFiles();
    Q_INVOKABLE void setMenuKeyValue(int index, bool value);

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
    void upStateChange() override;
    void downStateChange() override;
    void upTaskNumUpdate() override;
    void downTaskNumUpdate() override;
    UserInfo getCurUserInfo() override;
    DeviceInfo& getCurDeviceInfo() override;
    void setDeviceInfo(DeviceInfo& device) override;
    int getCurrentDeviceType() override;
    bool isPCDevice() override;
    int netState() override { return netStateOf(m_status.load()); }
    bool noUploadPower() override;
    ThumbI* thumbI() override;
    sdk::plugins::zandoril_network_sdk* networkSdk() override { return m_sdk.get(); }
    Q_INVOKABLE void showLoading() override;
    Q_INVOKABLE void cancelLading() override;
    Q_INVOKABLE void notifyStatus(int code, QString message, ToastLevel level) override;
    Q_INVOKABLE void wakupNotify(bool isShow) override;
    DBHelp* db() override { return nullptr; }
    bool extlink_device(const NetworkShare&, const device_access_func&) override { return false; }

    // zandoril_observer (library threads).
    void on_status(int code, const std::string& message, int ext) override;
    void on_network_status(sdk::cores::zandoril::network_status status, const std::string& message) override;
    void on_ws_response(const std::string& data) override;

    // Services, for C++ callers.
    ZandorilUser* userService() const { return m_user.get(); }
    ZandorilDevice* deviceService() const { return m_device.get(); }
    ZandorilThumb* thumbService() const { return m_thumb.get(); }
    QVDownloadManager* downloadManager() const { return m_down.get(); }
    int tryConnectNum();
    bool isTryPending();

signals:
    void titleChanged();
    void netStateChanged();
    void deviceInfoChanged();
    void zrChanged();
    void isLocalLoginChanged();
    void deviceTypeChange();
    void isPCDeviceChange();
    void isUsbPlugChange();
    void isExtlinkPlugChange();
    void hasSetDeivceChanged();
    void deviceSizeChanged();
    void isSortChanged();
    void sortTypeChanged();
    void hiddenHomeChanged();
    void hasGroupChanged();
    void isTSRunChanged();
    void isUpRunChanged();
    void isDwonRunChanged();
    void hasTaskNumChanged();
    void upTaskNumChanged();
    void downTaskNumChanged();
    void menuTypeChanged();

    void sg_showLoading();
    void sg_cancelLading();
    void sg_notifyStatus(int code, QString message, ToastLevel level);
    void sg_wakupNotify(bool isShow);
    void sg_deviceConnectFail();
    void rLogoutChange(int code, QString message);
    void rLoginDevice(int code, QString message);
    void rConnectState(int code, QString message, bool isTry);
    void rTokenLoginDeviceFaile(QVariantMap value);
    void rTokenExpire(QVariantMap value);
    void rUploadAskTip(bool isUp);
    void rNoUploadAlertTip(int limitSize);

public slots:
    void onConnectState(ZR_HANDLE handle, DeviceInfo dInfo, int code, QString message, bool isTry);
    void onLoginDevice(ZR_HANDLE handle, int code, QString message);
    void onTokenExpireChange();
    void onLogoutChange(int code, QString message);
    void onDeviceInfoChange();
    void onDeviceInfo2(ZR_HANDLE handle, int code, QString message);
    void onGetExternalDevice(ZR_HANDLE handle, GetExternalDeviceResp resp);
    void onAddUpFiles(bool rs);
    void onAddUpFiles2(ZrFolderInfo fInfo, QList<QUrl> paths, bool isUp);

private:
    void initManager();
    void wireServices();
    void initNetwork();
    void releaseServices();
    ZandorilSdk* app() const;
    Zandoril* appSession() const;
    bool appHasLogin(bool cloud) const;
    DeviceInfo currentDevice() const;
    bool canAskDevice();
    void resetDeviceSize();
    void storeDeviceSize(const QString& used, const QString& total, double pval, double pval2);
    void deviceVersionCompatible();
    bool ownHandle(ZR_HANDLE handle) const;
    QJSEngine* jsEngine();

    // Held for writing while the library instance switches or reconnects.
    QReadWriteLock m_connectLock;
    std::unique_ptr<sdk::plugins::zandoril_network_sdk> m_sdk;
    std::atomic<int> m_status{0};
    std::atomic<bool> m_closing{false};
    QPointer<QObject> m_zr;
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

    ZrFolderInfo m_upFolder;
    QList<QUrl> m_upPaths;
    int m_usbFailures = 0;
    bool m_isUsbPlug = false;
    std::unique_ptr<QJSEngine> m_ownEngine;
    QJSValue m_deviceSize;
    bool m_isSort = false;
    int m_sortType = 1;
    bool m_hiddenHome = false;
    std::atomic<bool> m_isLocalLogin{false};
    MenuTypeModel m_menu;
    QJSValue m_menuType;
};

#pragma once

#include "base/cursorposprovider.h"
#include "models/extlink/extlinkurl.h"
#include "models/file/newtipsmodel.h"
#include "protocols/getlatestresp.h"
#include "storages/zandoril.h"
#include "types/deviceinfo.h"

#include <netsdk/types.h>

#include <QtCore/QCommandLineParser>
#include <QtCore/QMap>
#include <QtCore/QMutex>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QThread>
#include <QtCore/QUrl>
#include <QtCore/QVariantMap>
#include <QtQml/QJSValue>

#include <atomic>
#include <functional>
#include <memory>

class CConfig;
class Common;
class LogBudget;
class DBHelp;
class NormalFileDownManager;
class QEvent;
class QTimer;
class QQmlApplicationEngine;
class QQmlContext;
class QTranslator;
class QVDownloadManager;
class QVFinishManager;
class SingleFileDownManager;
class ZandorilDevice;
class ZandorilExtlink;
class ZandorilThumb;
class ZandorilUpgrade;
class ZandorilUser;

// The application object: owns the app-wide library instance and services,
// publishes them to QML, and is the session of login, the device list and every
// received share link.
class ZandorilSdk : public QObject, public Zandoril, public sdk::cores::zandoril::zandoril_observer {
    Q_OBJECT
    Q_PROPERTY(QString title READ title NOTIFY titleChanged)
    Q_PROPERTY(QString version READ version NOTIFY versionChanged)
    Q_PROPERTY(int versionCode READ versionCode NOTIFY versionChanged)
    Q_PROPERTY(bool isInitDB READ isInitDB NOTIFY isInitDBChanged)
    // Why the local database did not open, and what to do, for the window's alert.
    Q_PROPERTY(QString initDBMessage READ initDBMessage NOTIFY isInitDBChanged)
    // Whether the local database has been opened (isInitDB then says how it went):
    // after the main window's first frame, once the look at the whole file ended.
    Q_PROPERTY(bool isDBOpened READ isDBOpened NOTIFY isInitDBChanged)
    Q_PROPERTY(QString language READ language WRITE setLanguage NOTIFY languageChanged)
    Q_PROPERTY(QString savePath READ savePath NOTIFY savePathChanged)
    Q_PROPERTY(QString downloadPath READ downloadPath WRITE setDownloadPath NOTIFY downloadPathChanged)
    Q_PROPERTY(bool defaultPath READ defaultPath WRITE setDefaultPath NOTIFY defaultPathChanged)
    Q_PROPERTY(double cachedSize READ cachedSize NOTIFY cachedSizeChanged)
    Q_PROPERTY(int downTaskNum READ downTaskNum NOTIFY downTaskNumChanged)
    Q_PROPERTY(QString bbsUrl READ bbsUrl NOTIFY bbsUrlChanged)
    Q_PROPERTY(QVariantMap newTips READ newTips NOTIFY newTipsChanged)
    Q_PROPERTY(bool isLocalLogin READ isLocalLogin WRITE setIsLocalLogin NOTIFY isLocalLoginChanged)
    Q_PROPERTY(bool isReadLocalAcountInfo READ isReadLocalAcountInfo WRITE setIsReadLocalAcountInfo NOTIFY
                   isReadLocalAcountInfoChange)
    Q_PROPERTY(QVariantMap extraExtlink READ extraExtlink WRITE setExtraExtlink NOTIFY extraExtlinkChanged)

public:
    // This client's version code, compared with the service's newest.
    static constexpr int kClientVersionCode = 31319;
    // Other launches' messages: log records per window (unless set), and the
    // least time between two raises of the window they cause.
    static constexpr int kLaunchRecords = 10;
    static constexpr int kLaunchWindowMs = 10000;
    static constexpr int kRaiseGapMs = 500;
    // How many messages of other launches are logged in each window, from the
    // next application object on (kLaunchRecords unless set).
    static void setLaunchLogRecords(int records);

    explicit ZandorilSdk(QObject* parent = nullptr);
    ~ZandorilSdk() override;

    void init(QQmlApplicationEngine* engine);
    // Dock hooks, single-instance signals, the file-open filter and the
    // command-line options; parses the process's own arguments.
    ZandorilSdk* platformRelation();
    // One command line (program path first); false when the parser rejects it.
    bool parseStartup(const QStringList& arguments);
    // A launch's arguments as they travel to the running client, and back:
    // a list, each argument's UTF-8 bytes ended by a zero byte, never split again.
    static QByteArray launchMessage(const QStringList& arguments);
    static QStringList launchArguments(const QByteArray& message);
    bool eventFilter(QObject* watched, QEvent* event) override;
    ZandorilSdk* registerModels();
    void loadConfigData();
    ZandorilSdk* loadLanguage(QTranslator* translator);

    // Properties.
    QString title() const;
    QString version() const;
    int versionCode() const { return m_versionCode; }
    bool isInitDB() const;
    QString initDBMessage() const;
    bool isDBOpened() const;
    QString language() const { return m_language; }
    // The user's choice: switches and stores it.
    void setLanguage(const QString& language);
    QString savePath();
    void setDownloadPath(const QString& path);
    bool defaultPath();
    void setDefaultPath(bool isDefault);
    double cachedSize() const { return m_cachedSize; }
    int downTaskNum() const;
    QString bbsUrl();
    QVariantMap newTips() const { return m_newTips.toJsonValue(); }
    void setIsLocalLogin(bool value);
    bool isReadLocalAcountInfo();
    void setIsReadLocalAcountInfo(bool value);
    QVariantMap extraExtlink() const { return m_extraExtlink.toJsonValue(); }
    void setExtraExtlink(const QVariantMap& value);

    // The folder probe: whether a file can be created in dir.
    static bool checkPathPermission(const QString& dir);
    // Bytes of the regular files in the client's own folder dir and the
    // folders below it, never through a link; stop, when set, ends it early.
    static qint64 calCachedSize(const QString& dir, const std::atomic<bool>* stop = nullptr);
    // A folder whose files "clear cache" removes, with the names the client
    // gives its files there (only those go).
    struct CacheFolder {
        QString path;
        std::function<bool(const QString& name)> own;
    };
    static QVector<CacheFolder> cacheFolders();

    // Installs the crash-dump handler for "crashes/<version code>" under the
    // application-data folder. Nothing in the client calls it.
    static void crashlog();

    // The process-wide log (set-up, folder clean-up, message handler).
    static void logging();
    static void loggingRemove();
    // After the log handler is set up: writes why the local database did not
    // open, if it did not.
    void reportDatabaseFailure();
    // What the login page does not need, once its first frame is out (at once
    // without an engine): the push channel's first poll, then the local
    // database, whose result the window then checks (isInitDBChanged) once
    // the look at the whole file, on a thread of its own, has ended. Once.
    void startAfterFirstFrame();
    static void messageOutput(QtMsgType type, const QMessageLogContext& context, const QString& message);

    // Zandoril
    bool device_online(const NetworkShare& share, const device_access_func& access) override;
    bool connect_to(const sdk::cores::model::device_info& info, sdk::cores::protocol::response* result) override;
    bool connect_tab(const DeviceInfo& device, sdk::cores::protocol::response* result) override;
    bool try_connect(sdk::cores::protocol::response* result) override;
    bool is_online() override;
    bool is_local() override;
    bool isLocalLogin() override { return m_isLocalLogin; }
    QString appCookiePrefix() override;
    QString appUrl() override;
    QString appWsUrl() override;
    QString appDeviceId() override;
    int appMode() override { return m_appMode; }
    QString downloadPath() override;
    QString deviceUUID() override;
    void upStateChange() override;
    void downStateChange() override;
    void upTaskNumUpdate() override;
    void downTaskNumUpdate() override;
    UserInfo getCurUserInfo() override;
    DeviceInfo getCurDeviceInfo() override;
    void setDeviceInfo(DeviceInfo& device) override;
    int getCurrentDeviceType() override;
    bool isPCDevice() override { return false; }
    int netState() override { return sdk::cores::zandoril::NONE; }
    bool noUploadPower() override { return false; }
    ThumbI* thumbI() override;
    sdk::plugins::zandoril_network_sdk* networkSdk() override { return m_sdk; }
    Q_INVOKABLE void showLoading() override;
    Q_INVOKABLE void cancelLading() override;
    Q_INVOKABLE void notifyStatus(int code, QString message, ToastLevel level) override;
    Q_INVOKABLE void wakupNotify(bool isShow) override;
    DBHelp* db() override { return m_db; }
    bool extlink_device(const NetworkShare& share, const device_access_func& access, APIBase* refusal) override;
    // The link's instance answered that its token is no longer valid: the next
    // extlink_device for shareId opens a fresh one. Only that instance is let
    // go; one opened since is kept.
    void extlink_release(const QString& shareId, sdk::plugins::zandoril_network_sdk* instance);

    // zandoril_observer (library threads; they only log).
    void on_status(int code, const std::string& msg, int errCode) override;
    void on_network_status(sdk::cores::zandoril::network_status status, const std::string& msg) override;
    void on_ws_response(const std::string& data) override;

    // QML.
    Q_INVOKABLE void setSavePath(QString path, bool isDefault);
    Q_INVOKABLE void clearNewTip(int index);
    Q_INVOKABLE void getLastVesion();
    Q_INVOKABLE void getDeviceInfo();
    Q_INVOKABLE void clearCached();
    Q_INVOKABLE void calcCached();
    Q_INVOKABLE void logout();
    Q_INVOKABLE void release();
    Q_INVOKABLE void loginDevice(QVariantMap value, QString account, QString pwd);
    Q_INVOKABLE void reConnect();
    Q_INVOKABLE void tryConnect();
    Q_INVOKABLE void resetDeviceInfo();
    Q_INVOKABLE void stopAllTask();
    Q_INVOKABLE void showNoUploadAlertView();
    Q_INVOKABLE void appReport();
    Q_INVOKABLE void addUploadFiles(QVariantMap value, QList<QUrl> paths);
    Q_INVOKABLE void goUploadFiles();

    // Services (null before init).
    ZandorilUser* userService() const { return m_user; }
    ZandorilDevice* deviceService() const { return m_device; }
    ZandorilThumb* thumbService() const { return m_thumb; }
    ZandorilExtlink* extlinkService() const { return m_extlink; }
    QVDownloadManager* downloadManager() const { return m_down; }
    QVFinishManager* finishManager() const { return m_finish; }
    CConfig* config() const { return m_config; }
    ZandorilUpgrade* upgrader() const { return m_upgrader; }

    // The channel option of the selected service set. Like appUrl, appWsUrl,
    // downloadPath and deviceUUID it may be asked from any thread: it comes
    // from a copy of the settings taken on the GUI thread.
    sdk::cores::zandoril::zandoril_channel_option channelOption();
    // The language the service and the devices are asked to word their
    // answers in: the client's own ("zh" in Chinese, "en" otherwise). Any
    // thread; a tab's own instance follows languageChanged.
    std::string serviceLanguage() const;
    // The context properties in the order they were set.
    QStringList publishedProperties() const { return m_published; }
    // Number of share links with an open library instance.
    int extlinkInstanceCount();

signals:
    void titleChanged();
    void versionChanged();
    void isInitDBChanged();
    void languageChanged();
    void savePathChanged();
    void downloadPathChanged();
    void defaultPathChanged();
    void cachedSizeChanged();
    void downTaskNumChanged();
    void bbsUrlChanged();
    void newTipsChanged();
    void isLocalLoginChanged();
    void isReadLocalAcountInfoChange();
    void extraExtlinkChanged();

    void sg_showLoading();
    void sg_cancelLading();
    void sg_notifyStatus(int code, QString message, ToastLevel level);
    void sg_wakupNotify(bool isShow);
    void sg_deviceConnectFail();
    void rLogoutChange(int code, QString message);
    void rTokenExpire(QVariantMap value);
    void rNoUploadAlertTip(int limitSize);
    void switchTab(QVariantMap value);
    void switchLocal(QVariantMap value);
    void resetViewData();
    void isUpRunChanged();
    void isDwonRunChanged();
    void isTSRunChanged();
    void upTaskNumChanged();
    void hasTaskNumChanged();
    void raiseWindow();
    void quitWindow();
    // A share link handed over by a launch or the platform could not be read.
    void extraExtlinkRefused(QString message);
    void rLoginDevice(int code, QString message);
    void rConnectState(int code, QString message, bool isTry);
    // Kept for QML that binds the session's signals on the application object;
    // the application object itself never emits it (the device session does).
    void rTokenLoginDeviceFaile(QJSValue value);
    void rUploadAskTip(bool isUp);
    // A newer client version is offered: its release notes, package address
    // and force flag.
    void rUpgradChange(QString msg, QString url, bool isForce);
    // Emitted by QML: the user accepted the offer / the package is ready.
    void startUpgradeDown();
    void installUpdate();

public slots:
    // A message of another launch: its command line as launchMessage() made it.
    void receivedMessage(quint32 instanceId, QByteArray message);
    void instanceStarted();
    void macosDockIconActivated();
    void macosDockIconQuit();

private slots:
    void onGetLastVersion(ZR_HANDLE handle, GetLatestResp record);
    void onLogoutChange(int code, QString message);
    void onTokenExpireChange();

private:
    bool isUserLogin();
    bool onGuiThread() const;
    // Another launch's arguments (or the platform's link, as if one): the
    // window rises and the arguments are parsed as they are, one by one.
    void takeArguments(quint32 instanceId, const QStringList& arguments);
    // parseStartup's work without its log line: what came of it is in outcome.
    bool readStartup(const QStringList& arguments, QString* outcome);
    // raiseWindow, at most once in each kRaiseGapMs: a flood of launches does
    // not raise the window once per message.
    void raiseSoon();
    void applyDownloadPath(const QString& localPath);
    // Loads and installs the catalogue of a language and retranslates the
    // window; stores nothing. A catalogue that does not load changes nothing.
    void switchLanguage(const QString& language);
    // Qt's own texts (the file chooser's "Look in", "Open") in the client's
    // language: Qt's catalogue from the system, none for English.
    void switchQtLanguage(const QString& language);
    // Ends what every library instance has under way and what would wait on it.
    void shutdownLibraries();
    // The start's work off the GUI thread, at low priority: the look at the
    // whole database file, to its end, then the removal of the queues'
    // leftovers.
    void startDatabaseWork();
    void databaseChecked();
    // The cache's size, as counted by calcCached's walk.
    void cacheCounted(qint64 size);
    // Stops calcCached's walk, waits for it and lets its thread go.
    void endCacheWalk();
    // Tells that work to stop, without waiting for it.
    void stopDatabaseWork();
    // Stops that work, waits for it and lets its thread go.
    void endDatabaseWork();

    ZrHandle m_handle;
    QString m_version = QStringLiteral("3.1.3.19");
    int m_versionCode = kClientVersionCode;
    QPointer<QQmlContext> m_context;
    QQmlApplicationEngine* m_engine = nullptr;
    CConfig* m_config = nullptr;
    QTranslator* m_translator = nullptr;
    std::unique_ptr<QTranslator> m_qtTranslator;
    QString m_language;
    QString m_downloadPath;
    int m_defaultPath = 0;
    double m_cachedSize = 0;
    QString m_savePath;
    int m_tryConnectNum = 0;
    bool m_connecting = false;
    bool m_isLocalLogin = false;
    bool m_isReadLocalAcountInfo = false;
    sdk::plugins::zandoril_network_sdk* m_sdk = nullptr;
    int m_networkState = 0;
    CursorPosProvider m_cursorPos;
    DBHelp* m_db = nullptr;
    bool m_startedAfterFrame = false;
    // The database work of the start, owned here (endDatabaseWork).
    std::unique_ptr<QThread> m_dbWork;
    std::atomic<bool> m_dbWorkStop{false};
    // calcCached's walk, one at a time (until its count is in); a call
    // meanwhile walks again after it.
    std::unique_ptr<QThread> m_cacheWalk;
    std::atomic<bool> m_cacheWalkStop{false};
    bool m_cacheWalkAgain = false;
    // The window speaks Chinese (read by serviceLanguage on any thread).
    std::atomic<bool> m_chinese{false};
    bool m_dbChecked = false;   // the look at the whole file has ended
    ZandorilDevice* m_device = nullptr;
    ZandorilThumb* m_thumb = nullptr;
    ZandorilUser* m_user = nullptr;
    QVDownloadManager* m_down = nullptr;
    QVFinishManager* m_finish = nullptr;
    NormalFileDownManager* m_netDown = nullptr;
    SingleFileDownManager* m_singleDown = nullptr;
    Common* m_comm = nullptr;
    int m_appMode = 0;
    QString m_deviceUUID;
    // The settings that jobs on other threads need, read on the GUI thread by
    // the constructor; the download path and device key change under the lock.
    struct ServiceSettings {
        QString url;
        QString wsUrl;
        QString appId;
        QString appKey;
    };
    ServiceSettings m_service;
    QMutex m_settingsLock;
    ZandorilUpgrade* m_upgrader = nullptr;
    ZandorilExtlink* m_extlink = nullptr;
    QStringList m_published;
    QMutex m_extlinkLock;
    QMap<QString, sdk::plugins::zandoril_network_sdk*> m_extlinkSdks;
    // Instances let go after their token expired: transfers may still run on
    // them, so they go with the application object.
    QList<sdk::plugins::zandoril_network_sdk*> m_extlinkRetired;
    // Held while a share link's instance is first opened: per share id, so one
    // slow link never holds up another.
    QMap<QString, std::shared_ptr<QMutex>> m_extlinkOpening;
    QMutex m_extlinkDeviceLock;
    DeviceInfo m_extlinkDevice;
    QCommandLineParser m_parser;
    bool m_parserReady = false;
    // What other launches can make the client log and do (made at the first).
    LogBudget* m_launchLog = nullptr;
    static int s_launchRecords;
    QTimer* m_raiseGap = nullptr;
    bool m_raiseWaiting = false;
    ExtlinkUrl m_extraExtlink;
    NewTipsModel m_newTips;
};

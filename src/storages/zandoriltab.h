/*
 * Gives the QML pages of a device tab one object to bind to and call. Many reads go straight to
 * the TabSession in m_session, others to small members kept here. Pages call the invokable
 * methods, answers come back through the public slots, and the outcome reaches the pages as
 * property change signals and as the sg_ and r signals. What must survive between two such calls,
 * such as the upload folder and paths, the poll handle and its failure count, is held in private
 * members. The session has to exist whenever a getter that forwards to it runs, since the pointer
 * is dereferenced directly.
 */
#pragma once

#include "models/ConfigModel/menutypemodel.h"
#include "protocols/getexternaldeviceresp.h"
#include "storages/tabsession.h"
#include "storages/zandoril.h"
#include "types/deviceinfo.h"
#include "types/zrfolderinfo.h"
#include "utils/zrhandles.h"

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QUrl>
#include <QtCore/QVariantMap>
#include <QtQml/QJSValue>

#include <memory>

// Forward declarations are enough because the header only passes pointers to these types.
// QJSEngine is also held in a std::unique_ptr, whose deletion needs the full type, so the
// constructor and destructor must stay defined in a source file that includes it.
class QJSEngine;
class QVDownloadManager;
class QVFinishManager;
class QVUploadManager;
class SingleFileDownManager;
class ZandorilDevice;
class ZandorilSdk;
class ZandorilThumb;
class ZandorilUser;

// One opened device tab, as its pages see it: the state they read, the
// connection and transfer control they call, the services they hand to their
// models. The library instance, the connection and the services live in the
// tab's session (TabSession), which the services hold; closing the tab hands
// the session over to be freed once its jobs have ended, without waiting.
class ZandorilTab : public QObject {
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
        // netState() hands the state out as a plain int that comes from TabSession, so these
        // numbers have to match the ones TabSession returns. Renumbering them here alone would
        // make pages compare against the wrong state.
        NetOffline = -1,
        NetConnecting = 0,
        NetLocal = 1,
        NetUpnp = 2,
        NetRemote = 3
    };
    Q_ENUM(NetState)

    // Attempts of one reconnection series before the user is asked.
    static constexpr int kMaxTryConnect = TabSession::kMaxTryConnect;
    // Failed external-storage polls in a row that start a reconnection.
    static constexpr int kMaxUsbFailures = 2;

    explicit ZandorilTab(QObject* parent = nullptr);
    ~ZandorilTab() override;

    // Static, so a raw library status can be translated without an open tab; the mapping itself
    // stays in TabSession.
    static int netStateOf(int status) { return TabSession::netStateOf(status); }

    // Properties.
    QString title();
    QVariantMap deviceInfo();
    void setDeviceInfoMap(const QVariantMap& value);
    // Becomes null once the object is destroyed elsewhere, since m_zr is a QPointer; check it
    // before use.
    QObject* zr() const { return m_zr; }
    void setZr(QObject* zr);
    // These getters return the services as QObject* for QML. Their properties are CONSTANT, so a
    // binding gets no change signal: a service must stay the same object for as long as pages use
    // it.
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
    // Fixed at true, as is hasSetDeivce() below, so neither depends on the session or on any setup
    // having run.
    bool isExtlinkPlug() const { return true; }
    bool hasSetDeivce() const { return true; }
    QJSValue deviceSize();
    bool isSort() const { return m_isSort; }
    void setIsSort(bool value);
    int sortType() const { return m_sortType; }
    void setSortType(int value);
    bool hiddenHome() const { return m_hiddenHome; }
    bool hasGroup();
    // Computed on demand from the two directions, with no stored value. When a change in either
    // one flips the result, isTSRunChanged must be emitted too, or bindings keep the old value.
    bool isTSRun() const { return isUpRun() || isDwonRun(); }
    bool isUpRun() const;
    bool hasUp() const;
    bool isDwonRun() const;
    // Also derived: 0 uploads and 3 downloads give true, 0 and 0 give false. QML re-reads it on
    // hasTaskNumChanged, so a count that moves to or from zero may need that signal besides its
    // own.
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

    // The session's state, for the pages and C++ callers.
    bool is_online() { return m_session->is_online(); }
    // The forwarding getters here keep no copy in the tab, so C++ callers read the session's
    // present state. Bindings, however, learn of a change inside the session only when the tab
    // emits the matching signal.
    bool is_local() { return m_session->is_local(); }
    bool isLocalLogin() { return m_session->isLocalLogin(); }
    int netState() { return m_session->netState(); }
    int getCurrentDeviceType() { return m_session->getCurrentDeviceType(); }
    bool isPCDevice() { return m_session->isPCDevice(); }
    bool noUploadPower() { return m_session->noUploadPower(); }
    // Only emits. The tab does not count open requests, so two showLoading() calls followed by one
    // cancelLading() are just three signals, and any nesting is up to the receiver.
    Q_INVOKABLE void showLoading() { emit sg_showLoading(); }
    Q_INVOKABLE void cancelLading() { emit sg_cancelLading(); }
    Q_INVOKABLE void notifyStatus(int code, QString message, ToastLevel level)
    {
        emit sg_notifyStatus(code, message, level);
    }
    Q_INVOKABLE void wakupNotify(bool isShow) { emit sg_wakupNotify(isShow); }

    // The session and its services, for C++ callers.
    TabSession* session() const { return m_session.get(); }
    // Borrowed pointers: the caller must not delete them, nor keep them past the closing of the
    // tab, when the session is handed over to be freed.
    ZandorilUser* userService() const { return m_session->user(); }
    ZandorilDevice* deviceService() const { return m_session->device(); }
    ZandorilThumb* thumbService() const { return m_session->thumb(); }
    QVDownloadManager* downloadManager() const { return m_session->down(); }
    int tryConnectNum() { return m_session->tryConnectNum(); }
    bool isTryPending() { return m_session->isTryPending(); }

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
    // Serves both isUpRun and hasUp. The latter has no signal of its own, so this one must be
    // emitted when either changes.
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
    // An answer that carries a ZR_HANDLE can be matched to the request that asked for it. Slots
    // without one, such as onLogoutChange(), have no handle to filter by.
    void onConnectState(ZR_HANDLE handle, DeviceInfo dInfo, int code, QString message, bool isTry);
    void onLoginDevice(ZR_HANDLE handle, int code, QString message);
    void onTokenExpireChange();
    void onLogoutChange(int code, QString message);
    void onDeviceInfoChange();
    void onDeviceRenamed(QString deviceId, QString deviceName);
    void onDeviceInfo2(ZR_HANDLE handle, int code, QString message);
    void onGetExternalDevice(ZR_HANDLE handle, GetExternalDeviceResp resp);
    void onAddUpFiles(bool rs);
    void onAddUpFiles2(ZrFolderInfo fInfo, QList<QUrl> paths, bool isUp);

private:
    void wireServices();
    DeviceInfo currentDevice() const { return m_session->currentDevice(); }
    bool canAskDevice();
    void resetDeviceSize();
    void storeDeviceSize(const QString& used, const QString& total, double pval, double pval2);
    void deviceVersionCompatible();
    bool ownHandle(ZR_HANDLE handle) const;
    QJSEngine* jsEngine();

    // Owned by the tab alone until handed over, and declared first so that it is destroyed last:
    // the members below go while a session still held here exists.
    std::unique_ptr<TabSession> m_session;
    QPointer<QObject> m_zr;

    // Belongs with m_upPaths: the two describe one upload, so replace or clear them together.
    ZrFolderInfo m_upFolder;
    QList<QUrl> m_upPaths;
    // The external-storage poll's own requests, renewed with each connection:
    // an answer to a poll asked before it (refused while offline) neither
    // counts as a failure of the new connection nor starts another attempt.
    ZrHandle m_pollHandle;
    // Counts failures in a row against kMaxUsbFailures: one failed poll gives 1, a second gives 2
    // and reaches the limit. A good answer in between has to set it back to 0.
    int m_usbFailures = 0;
    bool m_isUsbPlug = false;
    // Must stay declared before m_deviceSize and m_menuType. Members are destroyed in reverse
    // order, so values made by this engine are released while it still exists.
    std::unique_ptr<QJSEngine> m_ownEngine;
    // Starts as undefined, the default of QJSValue; the same holds for m_menuType.
    QJSValue m_deviceSize;
    bool m_isSort = false;
    int m_sortType = 1;
    bool m_hiddenHome = false;
    MenuTypeModel m_menu;
    QJSValue m_menuType;
};

/*
 * Backs one device page in QML. It holds a TabSession, passes page requests to that session's
 * user, device, upload and download services, and turns their signals into page signals and
 * properties. init and loginDevice prepare the network before they ask for a connection; the
 * answer arrives later in onConnectState or onLoginDevice. A successful result starts both
 * transfer queues, then asks for the device details, the storage state and the task totals.
 * Handles carried by the answers let the slots drop those meant for another session or an earlier
 * connection. On destruction the page goes first and the session may live on until its jobs end.
 */
#include "zandoriltab.h"

#include "manager/qvdownloadmanager.h"
#include "manager/qvfinishmanager.h"
#include "manager/qvuploadmanager.h"
#include "manager/singlefiledownmanager.h"
#include "utils/secretvalues.h"
#include "storages/thumb/zandorilthumb.h"
#include "storages/zandorildevice.h"
#include "storages/zandorilsdk.h"
#include "storages/zandoriluser.h"
#include "types/replycode.h"
#include "types/userinfo.h"
#include "utils/handoff.h"
#include "utils/logcategories.h"
#include "utils/utils.h"

#include <QtCore/QDebug>
#include <QtQml/QJSEngine>
#include <QtQml/QQmlEngine>

namespace {

// Firmware versions from which a model offers a feature.
constexpr int kGroupVersionPC = 100106;
constexpr int kGroupVersionJX2 = 4065;
constexpr int kGroupVersionJX3 = 5034;
// A separate set from the group versions, because the two features arrived at different firmware:
// a type 3 device at 5040 passes the group check (5034) but not this one (5043).
constexpr int kExtlinkVersionPC = 100107;
constexpr int kExtlinkVersionJX2 = 4069;
constexpr int kExtlinkVersionJX3 = 5043;

// Text that is not a whole number, such as "" or "5.0", gives 0. That lies below every threshold
// above, so an unreadable version switches the features off.
int firmwareOf(const DeviceInfo& device)
{
    bool ok = false;
    const int version = device.appCode.toInt(&ok);
    return ok ? version : 0;
}

} // namespace

ZandorilTab::ZandorilTab(QObject* parent)
    : QObject(parent)
    , m_session(new TabSession())
{
    // Must be known to Qt before a signal carrying it is queued from another thread, since the
    // queued event holds a copy of each argument.
    qRegisterMetaType<ToastLevel>("ToastLevel");
    wireServices();
}

ZandorilTab::~ZandorilTab()
{
    qCDebug(lcDevice) << "ZandorilTab::~ZandorilTab - over." << this;
    // Nothing the services say from here on reaches this page. Answers
    // already queued for it go with it, unread: their arguments were copied
    // on the services' threads, and a sanitizer build gives each sender once
    // its signal call has returned (tests/sanitizers/tsan_qtlocks.cpp).
    const TabSession* s = m_session.get();
    // These four are the senders that wireServices connects. A sender added there has to be added
    // here too, or its signals could still be queued for a page being destroyed. The plain pointer
    // s is good only until m_session is moved away below.
    for (const QObject* sender : {static_cast<const QObject*>(s), static_cast<const QObject*>(s->upload()),
                                  static_cast<const QObject*>(s->user()), static_cast<const QObject*>(s->device())}) {
        QObject::disconnect(sender, nullptr, this, nullptr);
        handoff::take(sender);
    }
    // The page goes at once; the session follows once its jobs have ended
    // (its running transfers written paused first), on a thread of its own.
    TabSession::release(std::move(m_session));
}

void ZandorilTab::wireServices()
{
    TabSession* s = m_session.get();
    // The session speaks from any thread: automatic connections queue it here.
    connect(s, &TabSession::sg_showLoading, this, &ZandorilTab::sg_showLoading);
    connect(s, &TabSession::sg_cancelLading, this, &ZandorilTab::sg_cancelLading);
    connect(s, &TabSession::sg_notifyStatus, this, &ZandorilTab::sg_notifyStatus);
    connect(s, &TabSession::sg_wakupNotify, this, &ZandorilTab::sg_wakupNotify);
    connect(s, &TabSession::sg_deviceConnectFail, this, &ZandorilTab::sg_deviceConnectFail);
    connect(s, &TabSession::netStateChanged, this, &ZandorilTab::netStateChanged);
    // One state change of the session announces two properties. isTSRunChanged is raised from the
    // upload and from the download side, so a page bound to it hears of either; the task-number
    // loops below do the same with hasTaskNumChanged.
    for (auto changed : {&ZandorilTab::isUpRunChanged, &ZandorilTab::isTSRunChanged})
        connect(s, &TabSession::upStateChanged, this, changed);
    for (auto changed : {&ZandorilTab::isDwonRunChanged, &ZandorilTab::isTSRunChanged})
        connect(s, &TabSession::downStateChanged, this, changed);
    for (auto changed : {&ZandorilTab::upTaskNumChanged, &ZandorilTab::hasTaskNumChanged})
        connect(s, &TabSession::upTaskNumChanged, this, changed);
    for (auto changed : {&ZandorilTab::downTaskNumChanged, &ZandorilTab::hasTaskNumChanged})
        connect(s, &TabSession::downTaskNumChanged, this, changed);

    // Results come from the services' threads: automatic connections queue them here.
    connect(s->upload(), &QVUploadManager::rAddUpFiles, this, &ZandorilTab::onAddUpFiles);
    connect(s->upload(), &QVUploadManager::rAddUpFiles2, this, &ZandorilTab::onAddUpFiles2);
    // Logout and token expiry can be noticed by the user service or the device service, so both
    // are wired to the same slot.
    connect(s->user(), &ZandorilNet::rLogoutChange, this, &ZandorilTab::onLogoutChange);
    connect(s->device(), &ZandorilNet::rLogoutChange, this, &ZandorilTab::onLogoutChange);
    connect(s->device(), &ZandorilDevice::rGetExternalDevice, this, &ZandorilTab::onGetExternalDevice);
    connect(s->user(), &ZandorilUser::rLoginDevice, this, &ZandorilTab::onLoginDevice);
    connect(s->user(), &ZandorilUser::rConnectState, this, &ZandorilTab::onConnectState);
    connect(s->user(), &ZandorilUser::rDeviceInfoChange, this, &ZandorilTab::onDeviceInfoChange);
    connect(s->user(), &ZandorilUser::rDeviceRenamed, this, &ZandorilTab::onDeviceRenamed);
    connect(s->user(), &ZandorilUser::rDeviceInfo2, this, &ZandorilTab::onDeviceInfo2);
    connect(s->device(), &ZandorilNet::rTokenExpireChange, this, &ZandorilTab::onTokenExpireChange);
    connect(s->user(), &ZandorilNet::rTokenExpireChange, this, &ZandorilTab::onTokenExpireChange);
}

// ---- application object ----------------------------------------------------

void ZandorilTab::setZr(QObject* zr)
{
    m_zr = zr;
    // The session gets the same object, as its own login check (appHasLogin) is what the tab
    // relies on; the tab keeps a pointer for onDeviceRenamed.
    m_session->setApp(zr);
    qCDebug(lcDevice) << "ZandorilTab::setZr - " << zr;
    emit zrChanged();
}

// ---- opening the session ---------------------------------------------------

void ZandorilTab::init()
{
    // The loading sign stays up until onConnectState takes it down, when the user service reports
    // the result.
    emit sg_showLoading();
    qCDebug(lcDevice) << "ZandorilTab::init - switch_device.";
    m_session->initNetwork();
    DeviceInfo device = currentDevice();
    m_session->user()->connectDevice(m_session->handle(), device);
    qCDebug(lcDevice) << "ZandorilTab::init - switch_device over.";
}

void ZandorilTab::loginDevice(QJSValue value, QString account, QString pwd)
{
    // The page's value plays no part: the login goes to the tab's current device.
    Q_UNUSED(value)
    emit sg_showLoading();
    m_session->initNetwork();
    // Only the hash is passed on to the login request. Both the password and the hash are
    // registered with SecretValues before that request starts.
    QString hash = Utils::getSha1(pwd);
    SecretValues::add(pwd);
    SecretValues::add(hash);
    DeviceInfo device = currentDevice();
    m_session->user()->loginDevice(m_session->handle(), device, account, hash);
}

// ---- connection results (GUI thread) ----------------------------------------

void ZandorilTab::onConnectState(ZR_HANDLE, DeviceInfo dInfo, int code, QString message, bool isTry)
{
    // Runs for connection results and, called directly by onLoginDevice, for a successful login.
    // The loading sign is dropped before any branch, so the early return below cannot leave it
    // showing.
    emit sg_cancelLading();
    // This outcome has its own signal, carrying the device the result names. The page gets no
    // rConnectState for it, and no property change is announced.
    if (code == ZandorilUser::kConnectFailedWithReason) {
        m_session->connectionEnded(false);
        emit rTokenLoginDeviceFaile(dInfo.toJSValue());
        return;
    }
    const bool ok = code == ReplyCode::Success;
    m_session->connectionEnded(ok);
    if (ok) {
        // A new handle makes answers to polls of the previous connection foreign, so
        // onGetExternalDevice drops them. Their failures must not count against this connection,
        // hence the counter starts again as well.
        m_pollHandle.renew();
        m_usbFailures = 0;
        m_session->down()->start();
        m_session->upload()->start();
    }
    // These go out after an ordinary failure too; what follows the check on ok is for a live
    // connection only.
    emit hasGroupChanged();
    emit rConnectState(code, message, isTry);
    emit deviceTypeChange();
    emit isPCDeviceChange();
    if (!ok)
        return;
    emit titleChanged();
    getDeviceInfo();
    // Has to come before getUsbState, which fills in the real sizes at once when the capacity is
    // already known. The other way round, the "--" placeholders would overwrite them.
    resetDeviceSize();
    deviceVersionCompatible();
    getUsbState();
    m_session->upload()->getTotalNum();
    m_session->down()->getTotalNum();
}

void ZandorilTab::onLoginDevice(ZR_HANDLE handle, int code, QString message)
{
    emit sg_cancelLading();
    if (code == ReplyCode::Success) {
        // Set before onConnectState runs, so whatever reacts to the connection already sees a
        // local login.
        m_session->setLocalLogin(true);
        // An empty DeviceInfo is enough here, because onConnectState reads that argument only for
        // kConnectFailedWithReason.
        onConnectState(handle, DeviceInfo(), code, message, false);
        emit isLocalLoginChanged();
    }
    emit rLoginDevice(code, message);
}

// ---- reconnection ------------------------------------------------------------

void ZandorilTab::tryConnect()
{
    m_session->tryConnect();
}

void ZandorilTab::reConnect()
{
    // Does nothing while online or with no device chosen. Unlike init, it connects on the
    // session's existing handle without preparing the network again.
    if (is_online() || currentDevice().deviceId.isEmpty())
        return;
    qCDebug(lcDevice) << "-----------ZandorilTab::reConnect-----on_network_status------";
    emit sg_showLoading();
    DeviceInfo device = currentDevice();
    m_session->user()->connectDevice(m_session->handle(), device);
}

void ZandorilTab::onTokenExpireChange()
{
    // A local-account session logs in again with its own account.
    if (m_session->appHasLogin(true) || isLocalLogin()) {
        tryConnect();
        return;
    }
    // Reached when neither the application nor this tab has a login to renew from, so the page is
    // told which device needs one.
    emit rTokenExpire(currentDevice().toJSValue());
}

void ZandorilTab::onLogoutChange(int code, QString message)
{
    qCDebug(lcDevice) << "-------------ZandorilTab::onLogoutChange code:" << code << " message:" << message;
    // Both codes get one translated text in place of the service's wording. Other messages pass
    // through unchanged, and the code itself is kept in every case.
    if (code == ReplyCode::SignedInElsewhere || code == ReplyCode::LoggedInElsewhere)
        message = tr("Your account is logged in somewhere else");
    emit rLogoutChange(code, message);
}

// ---- stopping --------------------------------------------------------------

void ZandorilTab::stopAllTask()
{
    m_session->stopAllTask();
}

void ZandorilTab::close()
{
    m_session->close();
}

// ---- properties for the pages ------------------------------------------------

QString ZandorilTab::title()
{
    return currentDevice().deviceOwnerName;
}

QVariantMap ZandorilTab::deviceInfo()
{
    return currentDevice().toJSValue();
}

void ZandorilTab::setDeviceInfoMap(const QVariantMap& value)
{
    // Read into a fresh DeviceInfo rather than the current one, so a key missing from the map is
    // not filled in here from the previous device.
    DeviceInfo device;
    device.fromJSValue(value);
    m_session->user()->setDeviceInfo(device);
    qCDebug(lcDevice) << "ZandorilTab::setDeviceInfo - " << device.deviceId << ", " << device.deviceOwnerName;
    emit deviceInfoChanged();
    emit titleChanged();
}

QObject* ZandorilTab::zrDevice() const
{
    // Like the getters below it, this hands out an object that still belongs to the session;
    // callers must not delete it.
    return m_session->device();
}

QObject* ZandorilTab::zrThumb() const
{
    return m_session->thumb();
}

QObject* ZandorilTab::zrUserMgr() const
{
    return m_session->user();
}

QObject* ZandorilTab::zrUpload() const
{
    return m_session->upload();
}

QObject* ZandorilTab::zrDown() const
{
    return m_session->down();
}

QObject* ZandorilTab::zrFinish() const
{
    return m_session->finish();
}

QObject* ZandorilTab::zrSingleDown() const
{
    return m_session->singleDown();
}

bool ZandorilTab::isUserLogin()
{
    return m_session->appHasLogin(true);
}

void ZandorilTab::setIsLocalLogin(bool value)
{
    m_session->setLocalLogin(value);
    emit isLocalLoginChanged();
}

void ZandorilTab::setIsSort(bool value)
{
    m_isSort = value;
    emit isSortChanged();
}

void ZandorilTab::setSortType(int value)
{
    m_sortType = value;
    emit sortTypeChanged();
}

bool ZandorilTab::isUpRun() const
{
    return m_session->upload()->isRun();
}

bool ZandorilTab::hasUp() const
{
    return m_session->upload()->hasUp();
}

bool ZandorilTab::isDwonRun() const
{
    return m_session->down()->isRun();
}

int ZandorilTab::upTaskNum() const
{
    return m_session->upload()->taskNum();
}

int ZandorilTab::downTaskNum() const
{
    return m_session->down()->taskNum();
}

// ---- device size -----------------------------------------------------------

QJSEngine* ZandorilTab::jsEngine()
{
    if (QJSEngine* engine = qjsEngine(this))
        return engine;
    // Outside QML (tests, C++ callers) the objects live in an engine of the tab's own.
    if (!m_ownEngine)
        m_ownEngine.reset(new QJSEngine());
    // Made once and then kept, because m_deviceSize and m_menuType hold objects that belong to the
    // engine that created them and cannot be used with another.
    return m_ownEngine.get();
}

void ZandorilTab::storeDeviceSize(const QString& used, const QString& total, double pval, double pval2)
{
    // Builds a new object on each call and emits nothing. resetDeviceSize and onDeviceInfoChange
    // emit the change themselves; deviceSize must not, since a getter that signals its own change
    // would set off the bindings reading it.
    QJSValue size = jsEngine()->newObject();
    size.setProperty(QStringLiteral("pval"), pval);
    size.setProperty(QStringLiteral("pval2"), pval2);
    size.setProperty(QStringLiteral("userSize"), used);
    size.setProperty(QStringLiteral("totalSize"), total);
    m_deviceSize = size;
}

QJSValue ZandorilTab::deviceSize()
{
    // Before anything is stored, the missing property reads as JavaScript's undefined, whose text
    // is "undefined". The first read therefore creates the placeholders, and "--" keeps later
    // reads from doing it again.
    if (m_deviceSize.property(QStringLiteral("totalSize")).toString() == QLatin1String("undefined"))
        storeDeviceSize(QStringLiteral("--"), QStringLiteral("--"), 0, 0);
    return m_deviceSize;
}

void ZandorilTab::resetDeviceSize()
{
    storeDeviceSize(QStringLiteral("--"), QStringLiteral("--"), 0, 0);
    emit deviceSizeChanged();
}

void ZandorilTab::onDeviceInfoChange()
{
    const DeviceInfo device = currentDevice();
    storeDeviceSize(Utils::fileSizeFormat(device.userdCapacity), Utils::fileSizeFormat(device.capacity),
                    device.getPval(), device.getPval2());
    emit deviceSizeChanged();
    emit titleChanged();
    emit deviceInfoChanged();
}

// The account's device list (the application's) names the device anew too.
void ZandorilTab::onDeviceRenamed(QString deviceId, QString deviceName)
{
    // The cast gives null when no application object is set or it is of another class, and
    // userService is null before the application's init. In both cases the new name is not passed
    // on.
    if (auto* app = qobject_cast<ZandorilSdk*>(m_zr.data())) {
        if (ZandorilUser* account = app->userService())
            account->takeDeviceName(deviceId, deviceName);
    }
}

// ---- upload permission and firmware features ----------------------------------

void ZandorilTab::showNoUploadAlertView()
{
    // Permission 2 raises the tip with 0. Permission 1 raises it once the used bytes reach the
    // limit, which is counted in units of 2^30 bytes: a limit of 5 means 5368709120, and exactly
    // that much already counts as full. The qint64 keeps the product from overflowing 32 bits.
    // Other values raise nothing.
    const DeviceInfo device = currentDevice();
    if (device.uploadPermission == 2)
        emit rNoUploadAlertTip(0);
    else if (device.uploadPermission == 1 && device.limitCapacity * (qint64(1) << 30) <= device.userSize)
        emit rNoUploadAlertTip(int(device.limitCapacity));
}

// For answers to requests made with the session's handle. Storage polls carry m_pollHandle instead
// and are checked against that.
bool ZandorilTab::ownHandle(ZR_HANDLE handle) const
{
    if (m_session->handle() == handle)
        return true;
    qCDebug(lcDevice) << handle << " ZR_MYSELF is not me" << this;
    return false;
}

void ZandorilTab::onDeviceInfo2(ZR_HANDLE handle, int code, QString)
{
    if (!ownHandle(handle) || code != ReplyCode::Success)
        return;
    const DeviceInfo device = currentDevice();
    // Both conditions are needed: with permission 2 but isUploadFile set, the home entry stays
    // visible. The signal follows only when the result differs from the last one.
    const bool hidden = device.uploadPermission == 2 && !device.isUploadFile;
    if (hidden == m_hiddenHome)
        return;
    m_hiddenHome = hidden;
    emit hiddenHomeChanged();
}

bool ZandorilTab::hasGroup()
{
    const int version = firmwareOf(currentDevice());
    // The thresholds are inclusive: type 2 at 4064 has no groups, at 4065 it has. Types not listed
    // have none at any version.
    switch (getCurrentDeviceType()) {
    case 0:
        return version >= kGroupVersionPC;
    case 2:
        return version >= kGroupVersionJX2;
    case 3:
        return version >= kGroupVersionJX3;
    default:
        return false;
    }
}

void ZandorilTab::deviceVersionCompatible()
{
    const DeviceInfo device = currentDevice();
    const int model = Utils::getDeviceType(device.deviceSN);
    const int version = firmwareOf(device);
    qCDebug(lcDevice) << "ZandorilTab::deviceVersionCompatible - " << device.deviceSN << ", " << model << ", "
                      << version;
    // Stays off unless a branch turns it on. The model is taken from the serial number, and models
    // 3 and 2 are decided by their own threshold alone; the serial check with the PC threshold is
    // tried only for the rest.
    bool extlink = false;
    if (model == 3)
        extlink = version >= kExtlinkVersionJX3;
    else if (model == 2)
        extlink = version >= kExtlinkVersionJX2;
    else if (Utils::isDeviceJXP(device.deviceSN))
        extlink = version >= kExtlinkVersionPC;
    m_menu.setColumValue(MenuTypeModel::Extlink, extlink);
    // The cached value has to be replaced here, since menuType rebuilds it only while it is
    // undefined or null and would otherwise keep returning the old flags.
    m_menuType = m_menu.toJSValue(jsEngine());
    emit menuTypeChanged();
}

QJSValue ZandorilTab::menuType()
{
    if (m_menuType.isUndefined() || m_menuType.isNull())
        m_menuType = m_menu.toJSValue(jsEngine());
    return m_menuType;
}

void ZandorilTab::setMenuKeyValue(int index, bool value)
{
    // Nothing lets the user change the flags yet: the request is only logged.
    qCDebug(lcDevice) << "ZandorilTab::setMenuKeyValue - " << index << value;
}

// ---- device details and the external-storage poll ------------------------------

bool ZandorilTab::canAskDevice()
{
    // Requests are skipped while no device is chosen or a reconnection attempt is pending.
    return !currentDevice().deviceId.isEmpty() && !isTryPending();
}

void ZandorilTab::getDeviceInfo()
{
    if (canAskDevice())
        m_session->user()->getDeviceInfo2(m_session->handle());
}

void ZandorilTab::getUsbState()
{
    if (!canAskDevice())
        return;
    // With a known capacity the sizes are shown straight away; with 0 the details are requested
    // instead. The storage poll below is sent in both cases.
    if (currentDevice().capacity > 0)
        onDeviceInfoChange();
    else
        m_session->user()->getDeviceInfo2(m_session->handle());
    // Sent with the poll handle, not the session's, so that the answer can be matched to the
    // connection it was asked on.
    m_session->device()->getExternalDevice(m_pollHandle.value());
}

void ZandorilTab::onGetExternalDevice(ZR_HANDLE handle, GetExternalDeviceResp resp)
{
    if (!m_pollHandle.owns(handle)) {
        qCDebug(lcDevice) << handle << " ZR_MYSELF is not me: a poll of an earlier connection" << this;
        return;
    }
    if (resp.Failed()) {
        // Counts failures in a row, as one good answer sets it back to 0. At kMaxUsbFailures the
        // connection is taken for lost and tried again; clearing the counter first lets the next
        // attempt start a full count.
        ++m_usbFailures;
        qCDebug(lcDevice) << "---------onGetExternalDevice:" << m_usbFailures << "--------";
        if (m_usbFailures >= kMaxUsbFailures) {
            m_usbFailures = 0;
            tryConnect();
        }
    } else {
        m_usbFailures = 0;
    }
    // Needs exteralDevice and at least one of the three statuses: SDStatus alone is enough with
    // exteralDevice set, and counts for nothing without it. This is worked out for failed answers
    // too.
    m_isUsbPlug = resp.exteralDevice && (resp.UStatus || resp.SDStatus || resp.TMStatus);
    emit isUsbPlugChange();
}

// ---- upload entry ------------------------------------------------------------

void ZandorilTab::addUploadFiles(QVariantMap value, QList<QUrl> paths)
{
    emit sg_showLoading();
    // Folder and files are remembered before the request, because goUploadFiles may have to send
    // the same ones again.
    m_upPaths = paths;
    m_upFolder = ZrFolderInfo();
    m_upFolder.fromJsonValue(value);
    // A refused request is reported by calling the slot directly, which also takes down the
    // loading sign.
    if (!m_session->upload()->addUpFiles(m_upFolder, m_upPaths, false))
        onAddUpFiles(false);
}

void ZandorilTab::goUploadFiles()
{
    // Repeats the remembered request with the last flag true, where addUploadFiles passes false.
    // After a successful add the list is empty, so a second call sends nothing.
    if (m_upPaths.isEmpty())
        return;
    emit sg_showLoading();
    if (!m_session->upload()->addUpFiles(m_upFolder, m_upPaths, true))
        onAddUpFiles(false);
}

void ZandorilTab::onAddUpFiles(bool rs)
{
    emit sg_cancelLading();
    if (rs) {
        // The count is read before the list is cleared below. It is given twice: to tr, which
        // picks the plural form by it, and to arg, which fills %1.
        emit sg_notifyStatus(1, tr("%1 file Add upload file completed", nullptr, m_upPaths.size()).arg(m_upPaths.size()), ToastSuccess);
        m_session->upload()->getTotalNum();
        m_upPaths.clear();
        return;
    }
    // The remembered files are kept after a failure, so goUploadFiles can still send them.
    emit sg_notifyStatus(303, tr("Add upload file faile"), ToastError);
}

void ZandorilTab::onAddUpFiles2(ZrFolderInfo fInfo, QList<QUrl> paths, bool isUp)
{
    emit sg_cancelLading();
    // The service's folder and list replace the remembered ones, so if the page answers the
    // question with goUploadFiles, exactly these are sent.
    m_upFolder = fInfo;
    m_upPaths = paths;
    emit rUploadAskTip(isUp);
}

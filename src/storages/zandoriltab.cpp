#include "zandoriltab.h"

#include "manager/networkshare.h"
#include "manager/qvdownloadmanager.h"
#include "manager/qvfinishmanager.h"
#include "manager/qvuploadmanager.h"
#include "manager/singlefiledownmanager.h"
#include "storages/thumb/zandorilthumb.h"
#include "storages/zandorildevice.h"
#include "storages/zandorilsdk.h"
#include "storages/zandoriluser.h"
#include "types/replycode.h"
#include "types/userinfo.h"
#include "utils/logcategories.h"
#include "utils/utils.h"
#include "utils/zrhandles.h"

#include <netsdk/zandoril_network_sdk.h>

#include <QtCore/QDebug>
#include <QtCore/QMutexLocker>
#include <QtCore/QWriteLocker>
#include <QtQml/QJSEngine>
#include <QtQml/QQmlEngine>

using sdk::cores::zandoril::network_status;

namespace {

// Firmware versions from which a model offers a feature.
constexpr int kGroupVersionPC = 100106;
constexpr int kGroupVersionJX2 = 4065;
constexpr int kGroupVersionJX3 = 5034;
constexpr int kExtlinkVersionPC = 100107;
constexpr int kExtlinkVersionJX2 = 4069;
constexpr int kExtlinkVersionJX3 = 5043;

int firmwareOf(const DeviceInfo& device)
{
    bool ok = false;
    const int version = device.appCode.toInt(&ok);
    return ok ? version : 0;
}

} // namespace

ZandorilTab::ZandorilTab(QObject* parent)
    : QObject(parent)
    , m_sdk(new sdk::plugins::zandoril_network_sdk())
{
    qRegisterMetaType<ToastLevel>("ToastLevel");
    ZrHandles::enter(this);
    initManager();
}

ZandorilTab::~ZandorilTab()
{
    qCDebug(lcDevice) << "ZandorilTab::~ZandorilTab - over." << this;
    m_closing = true;
    // The library calls the observer on its own threads; this waits for a call
    // under way, and none comes after.
    if (m_sdk)
        m_sdk->set_observer(nullptr);
    releaseServices();
    // Last: the services' transfers and thumbnail downloads ran through it.
    m_sdk.reset();
    ZrHandles::leave(this);
}

// The services hold this session: each one's jobs end before anything goes, so
// a job of a closed tab drops its result instead of reaching a freed session.
void ZandorilTab::releaseServices()
{
    for (QObject* service : std::initializer_list<QObject*>{m_user.get(), m_device.get(), m_thumb.get(), m_down.get(),
                                                           m_upload.get(), m_finish.get(), m_singleDown.get()}) {
        if (service)
            service->disconnect(this);
    }
    stopAllTask();
    if (m_thumb)
        m_thumb->clear();
    if (m_user)
        m_user->closeJobs();
    if (m_device)
        m_device->reset();
    m_device.reset();
    m_singleDown.reset();
    m_down.reset();
    m_upload.reset();
    m_finish.reset();
    m_thumb.reset();
    m_user.reset();
}

void ZandorilTab::initManager()
{
    m_user.reset(new ZandorilUser(nullptr));
    m_user->init(this);
    m_upload.reset(new QVUploadManager(nullptr));
    m_upload->init(this);
    m_down.reset(new QVDownloadManager(nullptr));
    m_down->init(this);
    m_singleDown.reset(new SingleFileDownManager(nullptr));
    m_singleDown->init(this);
    m_finish.reset(new QVFinishManager(nullptr));
    m_finish->init(this, nullptr);
    m_device.reset(new ZandorilDevice(nullptr));
    m_device->init(this, m_down.get());
    m_thumb.reset(new ZandorilThumb(nullptr));
    m_thumb->init(this, Utils::getAppCachedPath());
    wireServices();
}

void ZandorilTab::wireServices()
{
    // Results come from the services' threads: automatic connections queue them here.
    connect(m_upload.get(), &QVUploadManager::rAddUpFiles, this, &ZandorilTab::onAddUpFiles);
    connect(m_upload.get(), &QVUploadManager::rAddUpFiles2, this, &ZandorilTab::onAddUpFiles2);
    connect(m_user.get(), &ZandorilNet::rLogoutChange, this, &ZandorilTab::onLogoutChange);
    connect(m_device.get(), &ZandorilNet::rLogoutChange, this, &ZandorilTab::onLogoutChange);
    connect(m_device.get(), &ZandorilDevice::rGetExternalDevice, this, &ZandorilTab::onGetExternalDevice);
    connect(m_user.get(), &ZandorilUser::rLoginDevice, this, &ZandorilTab::onLoginDevice);
    connect(m_user.get(), &ZandorilUser::rConnectState, this, &ZandorilTab::onConnectState);
    connect(m_user.get(), &ZandorilUser::rDeviceInfoChange, this, &ZandorilTab::onDeviceInfoChange);
    connect(m_user.get(), &ZandorilUser::rDeviceInfo2, this, &ZandorilTab::onDeviceInfo2);
    connect(m_device.get(), &ZandorilNet::rTokenExpireChange, this, &ZandorilTab::onTokenExpireChange);
    connect(m_user.get(), &ZandorilNet::rTokenExpireChange, this, &ZandorilTab::onTokenExpireChange);
}

// ---- application object ----------------------------------------------------

ZandorilSdk* ZandorilTab::app() const
{
    return qobject_cast<ZandorilSdk*>(m_zr.data());
}

Zandoril* ZandorilTab::appSession() const
{
    return app();
}

// Whether the app-wide account is signed in: any login, or a cloud one.
bool ZandorilTab::appHasLogin(bool cloud) const
{
    ZandorilSdk* sdk = app();
    ZandorilUser* user = sdk ? sdk->userService() : nullptr;
    if (!user)
        return false;
    return cloud ? user->isUserLogin() : user->is_login();
}

void ZandorilTab::setZr(QObject* zr)
{
    m_zr = zr;
    qCDebug(lcDevice) << "ZandorilTab::setZr - " << zr;
    emit zrChanged();
}

// ---- opening the session ---------------------------------------------------

void ZandorilTab::initNetwork()
{
    ZandorilSdk* sdk = app();
    if (!sdk || !m_sdk) {
        qCWarning(lcDevice) << "ZandorilTab::initNetwork - no application object.";
        return;
    }
    // Same options as the application's own instance.
    m_sdk->init(sdk->channelOption());
    m_sdk->set_observer(this);
    qCDebug(lcDevice) << "ZandorilTab::initNetwork - m_zandoril_network.";
    const UserInfo user = sdk->userService() ? sdk->userService()->getCurrentUserInfo() : UserInfo();
    sdk::cores::model::user_info info;
    info.access_id = user.accessId.toStdString();
    info.comm_id = user.commId.toStdString();
    info.cookie = user.cookie.toStdString();
    m_sdk->set_user_info(info);
}

void ZandorilTab::init()
{
    emit sg_showLoading();
    qCDebug(lcDevice) << "ZandorilTab::init - switch_device.";
    initNetwork();
    DeviceInfo device = currentDevice();
    m_user->connectDevice(ZR_HANDLE(this), device);
    qCDebug(lcDevice) << "ZandorilTab::init - switch_device over.";
}

void ZandorilTab::loginDevice(QJSValue value, QString account, QString pwd)
{
    Q_UNUSED(value)
    emit sg_showLoading();
    initNetwork();
    QString hash = Utils::getSha1(pwd);
    DeviceInfo device = currentDevice();
    m_user->loginDevice(ZR_HANDLE(this), device, account, hash);
}

bool ZandorilTab::connect_to(const sdk::cores::model::device_info& info, sdk::cores::protocol::response* result)
{
    qCDebug(lcDevice) << "ZandorilTab::connect_to - device_info." << QString::fromStdString(info.device_id)
                      << ", localState: " << info.local_state;
    if (m_closing)
        return false;
    QWriteLocker locker(&m_connectLock);
    stopAllTask();
    if (m_thumb)
        m_thumb->clear();
    emit netStateChanged();
    const bool ok = m_sdk && m_sdk->switch_device(info, result);
    qCDebug(lcDevice) << "ZandorilTab::connect_to - device_info. over." << ok;
    return ok;
}

bool ZandorilTab::connect_tab(const DeviceInfo&, sdk::cores::protocol::response*)
{
    // Only the application object opens tabs.
    return false;
}

bool ZandorilTab::try_connect(sdk::cores::protocol::response* result)
{
    qCDebug(lcDevice) << "ZandorilTab::try_connect - try_connect.";
    if (m_closing)
        return false;
    // A local-account session logs in again with its own account; any other
    // needs the signed-in cloud account.
    if (!isLocalLogin() && !appHasLogin(false)) {
        qCWarning(lcDevice) << "ZandorilSdk::try_connect - user no login.";
        return false;
    }
    QWriteLocker locker(&m_connectLock);
    if (m_thumb)
        m_thumb->stop();
    stopAllTask();
    emit netStateChanged();
    return m_sdk && m_sdk->reconnect_device(result);
}

// ---- connection results (GUI thread) ----------------------------------------

void ZandorilTab::onConnectState(ZR_HANDLE, DeviceInfo dInfo, int code, QString message, bool isTry)
{
    emit sg_cancelLading();
    if (code == ZandorilUser::kConnectFailedWithReason) {
        {
            QMutexLocker locker(&m_tryLock);
            m_tryPending = false;
        }
        emit rTokenLoginDeviceFaile(dInfo.toJSValue());
        return;
    }
    const bool ok = code == ReplyCode::Success;
    {
        QMutexLocker locker(&m_tryLock);
        if (ok)
            m_tryConnectNum = 0;
        m_tryPending = false;
    }
    if (ok && m_down)
        m_down->start();
    if (ok && m_upload)
        m_upload->start();
    emit hasGroupChanged();
    emit rConnectState(code, message, isTry);
    emit deviceTypeChange();
    emit isPCDeviceChange();
    if (!ok)
        return;
    emit titleChanged();
    getDeviceInfo();
    resetDeviceSize();
    deviceVersionCompatible();
    getUsbState();
    if (m_upload)
        m_upload->getTotalNum();
    if (m_down)
        m_down->getTotalNum();
}

void ZandorilTab::onLoginDevice(ZR_HANDLE handle, int code, QString message)
{
    emit sg_cancelLading();
    if (code == ReplyCode::Success) {
        m_isLocalLogin = true;
        onConnectState(handle, DeviceInfo(), code, message, false);
        emit isLocalLoginChanged();
    }
    emit rLoginDevice(code, message);
}

// ---- library callbacks (library threads) -------------------------------------

const char* ZandorilTab::statusName(int status)
{
    switch (status) {
    case sdk::cores::zandoril::NONE:
        return "NONE";
    case sdk::cores::zandoril::LOCAL_LAN:
        return "LOCAL_LAN";
    case sdk::cores::zandoril::UPNP_LAN:
        return "UPNP_LAN";
    case sdk::cores::zandoril::REMOTE_WAN:
        return "REMOTE_WAN";
    default:
        return "CONNECTE";
    }
}

int ZandorilTab::netStateOf(int status)
{
    switch (status) {
    case sdk::cores::zandoril::NONE:
        return NetOffline;
    case sdk::cores::zandoril::LOCAL_LAN:
        return NetLocal;
    case sdk::cores::zandoril::UPNP_LAN:
        return NetUpnp;
    case sdk::cores::zandoril::REMOTE_WAN:
        return NetRemote;
    default:
        return NetConnecting;
    }
}

void ZandorilTab::on_status(int code, const std::string& message, int)
{
    qCDebug(lcDevice) << "ZandorilTab::on_status - code " << code << ", " << QString::fromStdString(message);
}

void ZandorilTab::on_network_status(network_status status, const std::string& message)
{
    qCDebug(lcDevice) << "ZandorilTab::on_network_status - status " << statusName(status) << ", "
                      << QString::fromStdString(message);
    m_status = int(status);
    if (status != sdk::cores::zandoril::NONE && status != sdk::cores::zandoril::CONNECTE && m_thumb && !m_closing)
        m_thumb->start();
    emit netStateChanged();
}

void ZandorilTab::on_ws_response(const std::string& data)
{
    // Pushes may carry account details: their size only.
    qCDebug(lcDevice) << "ZandorilTab::on_ws_response - data " << data.size() << "bytes";
}

// ---- device access and reconnection -----------------------------------------

bool ZandorilTab::is_online()
{
    return m_sdk && m_status.load() != sdk::cores::zandoril::NONE;
}

bool ZandorilTab::is_local()
{
    const int status = m_status.load();
    return status == sdk::cores::zandoril::LOCAL_LAN || status == sdk::cores::zandoril::UPNP_LAN;
}

bool ZandorilTab::device_online(const NetworkShare&, const device_access_func& access)
{
    if (m_closing)
        return false;
    if (is_online())
        return access ? access(m_sdk.get(), is_local()) : false;
    qCDebug(lcDevice) << "ZandorilTab::device_online - tryConnect not impliment.";
    tryConnect();
    return false;
}

void ZandorilTab::tryConnect()
{
    if (m_closing)
        return;
    {
        QMutexLocker locker(&m_tryLock);
        qCDebug(lcDevice) << "----------ZandorilTab::tryConnect--------try:num:" << m_tryConnectNum
                          << "m_tryConnectNum:" << m_tryConnectNum;
        if (m_tryPending)
            return;
        if (m_tryConnectNum >= kMaxTryConnect) {
            m_tryConnectNum = 0;
            locker.unlock();
            emit sg_deviceConnectFail();
            return;
        }
        m_tryPending = true;
        ++m_tryConnectNum;
    }
    m_user->tryConnectDevice(ZR_HANDLE(this));
}

int ZandorilTab::tryConnectNum()
{
    QMutexLocker locker(&m_tryLock);
    return m_tryConnectNum;
}

bool ZandorilTab::isTryPending()
{
    QMutexLocker locker(&m_tryLock);
    return m_tryPending;
}

void ZandorilTab::reConnect()
{
    if (is_online() || currentDevice().deviceId.isEmpty())
        return;
    qCDebug(lcDevice) << "-----------ZandorilTab::reConnect-----on_network_status------";
    emit sg_showLoading();
    DeviceInfo device = currentDevice();
    m_user->connectDevice(ZR_HANDLE(this), device);
}

void ZandorilTab::onTokenExpireChange()
{
    // A local-account session logs in again with its own account.
    if (appHasLogin(true) || isLocalLogin()) {
        tryConnect();
        return;
    }
    emit rTokenExpire(currentDevice().toJSValue());
}

void ZandorilTab::onLogoutChange(int code, QString message)
{
    qCDebug(lcDevice) << "-------------ZandorilTab::onLogoutChange code:" << code << " message:" << message;
    if (code == ReplyCode::SignedInElsewhere || code == ReplyCode::LoggedInElsewhere)
        message = tr("Your account is logged in somewhere else");
    emit rLogoutChange(code, message);
}

// ---- stopping --------------------------------------------------------------

void ZandorilTab::stopAllTask()
{
    if (!m_user || currentDevice().deviceId.isEmpty())
        return;
    if (m_upload && m_upload->isRun())
        m_upload->stopAllTask();
    if (m_down && m_down->isRun())
        m_down->stopAllTask();
}

void ZandorilTab::close()
{
    qCDebug(lcDevice) << "ZandorilTab::close - ";
    stopAllTask();
    if (m_user)
        m_user->clear();
    if (m_thumb)
        m_thumb->clear();
    m_status = sdk::cores::zandoril::NONE;
    if (m_sdk)
        m_sdk->set_user_info(sdk::cores::model::user_info());
}

// ---- session interface: what the services ask of the tab --------------------

QString ZandorilTab::appCookiePrefix()
{
    Zandoril* zr = appSession();
    return zr ? zr->appCookiePrefix() : QString();
}

QString ZandorilTab::appUrl()
{
    Zandoril* zr = appSession();
    return zr ? zr->appUrl() : QString();
}

QString ZandorilTab::appWsUrl()
{
    Zandoril* zr = appSession();
    return zr ? zr->appWsUrl() : QString();
}

QString ZandorilTab::appDeviceId()
{
    return currentDevice().deviceId;
}

int ZandorilTab::appMode()
{
    Zandoril* zr = appSession();
    return zr ? zr->appMode() : 0;
}

QString ZandorilTab::downloadPath()
{
    Zandoril* zr = appSession();
    return zr ? zr->downloadPath() : QString();
}

QString ZandorilTab::deviceUUID()
{
    Zandoril* zr = appSession();
    return zr ? zr->deviceUUID() : QString();
}

UserInfo ZandorilTab::getCurUserInfo()
{
    ZandorilSdk* sdk = app();
    return sdk && sdk->userService() ? sdk->userService()->getCurrentUserInfo() : UserInfo();
}

DeviceInfo ZandorilTab::currentDevice() const
{
    return m_user ? m_user->getCurrentDeviceInfo() : DeviceInfo();
}

DeviceInfo& ZandorilTab::getCurDeviceInfo()
{
    // The account service's workers replace the current device at any time:
    // each caller gets a copy of its own thread, taken under the service's lock.
    thread_local DeviceInfo copy;
    copy = currentDevice();
    return copy;
}

void ZandorilTab::setDeviceInfo(DeviceInfo& device)
{
    if (m_user)
        m_user->setDeviceInfo(device);
}

int ZandorilTab::getCurrentDeviceType()
{
    return m_user ? m_user->getCurrentDeviceType() : 0;
}

bool ZandorilTab::isPCDevice()
{
    return m_user && m_user->isPCDevice();
}

ThumbI* ZandorilTab::thumbI()
{
    return m_thumb.get();
}

void ZandorilTab::upStateChange()
{
    emit isUpRunChanged();
    emit isTSRunChanged();
}

void ZandorilTab::downStateChange()
{
    emit isDwonRunChanged();
    emit isTSRunChanged();
}

void ZandorilTab::upTaskNumUpdate()
{
    emit upTaskNumChanged();
    emit hasTaskNumChanged();
}

void ZandorilTab::downTaskNumUpdate()
{
    emit downTaskNumChanged();
    emit hasTaskNumChanged();
}

void ZandorilTab::showLoading()
{
    emit sg_showLoading();
}

void ZandorilTab::cancelLading()
{
    emit sg_cancelLading();
}

void ZandorilTab::notifyStatus(int code, QString message, ToastLevel level)
{
    emit sg_notifyStatus(code, message, level);
}

void ZandorilTab::wakupNotify(bool isShow)
{
    emit sg_wakupNotify(isShow);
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
    DeviceInfo device;
    device.fromJSValue(value);
    if (m_user)
        m_user->setDeviceInfo(device);
    qCDebug(lcDevice) << "ZandorilTab::setDeviceInfo - " << device.deviceId << ", " << device.deviceOwnerName;
    emit deviceInfoChanged();
    emit titleChanged();
}

QObject* ZandorilTab::zrDevice() const
{
    return m_device.get();
}

QObject* ZandorilTab::zrThumb() const
{
    return m_thumb.get();
}

QObject* ZandorilTab::zrUserMgr() const
{
    return m_user.get();
}

QObject* ZandorilTab::zrUpload() const
{
    return m_upload.get();
}

QObject* ZandorilTab::zrDown() const
{
    return m_down.get();
}

QObject* ZandorilTab::zrFinish() const
{
    return m_finish.get();
}

QObject* ZandorilTab::zrSingleDown() const
{
    return m_singleDown.get();
}

bool ZandorilTab::isUserLogin()
{
    return appHasLogin(true);
}

void ZandorilTab::setIsLocalLogin(bool value)
{
    m_isLocalLogin = value;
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
    return m_upload && m_upload->isRun();
}

bool ZandorilTab::hasUp() const
{
    return m_upload && m_upload->hasUp();
}

bool ZandorilTab::isDwonRun() const
{
    return m_down && m_down->isRun();
}

int ZandorilTab::upTaskNum() const
{
    return m_upload ? m_upload->taskNum() : 0;
}

int ZandorilTab::downTaskNum() const
{
    return m_down ? m_down->taskNum() : 0;
}

// ---- device size -----------------------------------------------------------

QJSEngine* ZandorilTab::jsEngine()
{
    if (QJSEngine* engine = qjsEngine(this))
        return engine;
    // Outside QML (tests, C++ callers) the objects live in an engine of the tab's own.
    if (!m_ownEngine)
        m_ownEngine.reset(new QJSEngine());
    return m_ownEngine.get();
}

void ZandorilTab::storeDeviceSize(const QString& used, const QString& total, double pval, double pval2)
{
    QJSValue size = jsEngine()->newObject();
    size.setProperty(QStringLiteral("pval"), pval);
    size.setProperty(QStringLiteral("pval2"), pval2);
    size.setProperty(QStringLiteral("userSize"), used);
    size.setProperty(QStringLiteral("totalSize"), total);
    m_deviceSize = size;
}

QJSValue ZandorilTab::deviceSize()
{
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
}

// ---- upload permission and firmware features ----------------------------------

bool ZandorilTab::noUploadPower()
{
    const DeviceInfo device = currentDevice();
    if (device.uploadPermission == 2)
        return true;
    return device.uploadPermission == 1 && device.limitCapacity * (qint64(1) << 30) <= device.userSize;
}

void ZandorilTab::showNoUploadAlertView()
{
    const DeviceInfo device = currentDevice();
    if (device.uploadPermission == 2)
        emit rNoUploadAlertTip(0);
    else if (device.uploadPermission == 1 && device.limitCapacity * (qint64(1) << 30) <= device.userSize)
        emit rNoUploadAlertTip(int(device.limitCapacity));
}

bool ZandorilTab::ownHandle(ZR_HANDLE handle) const
{
    if (handle == ZR_HANDLE(this))
        return true;
    qCDebug(lcDevice) << handle << " ZR_MYSELF is not me" << this;
    return false;
}

void ZandorilTab::onDeviceInfo2(ZR_HANDLE handle, int code, QString)
{
    if (!ownHandle(handle) || code != ReplyCode::Success)
        return;
    const DeviceInfo device = currentDevice();
    const bool hidden = device.uploadPermission == 2 && !device.isUploadFile;
    if (hidden == m_hiddenHome)
        return;
    m_hiddenHome = hidden;
    emit hiddenHomeChanged();
}

bool ZandorilTab::hasGroup()
{
    const int version = firmwareOf(currentDevice());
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
    bool extlink = false;
    if (model == 3)
        extlink = version >= kExtlinkVersionJX3;
    else if (model == 2)
        extlink = version >= kExtlinkVersionJX2;
    else if (Utils::isDeviceJXP(device.deviceSN))
        extlink = version >= kExtlinkVersionPC;
    m_menu.setColumValue(MenuTypeModel::Extlink, extlink);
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
    return m_device && m_user && !currentDevice().deviceId.isEmpty() && !isTryPending();
}

void ZandorilTab::getDeviceInfo()
{
    if (canAskDevice())
        m_user->getDeviceInfo2(ZR_HANDLE(this));
}

void ZandorilTab::getUsbState()
{
    if (!canAskDevice())
        return;
    if (currentDevice().capacity > 0)
        onDeviceInfoChange();
    else
        m_user->getDeviceInfo2(ZR_HANDLE(this));
    m_device->getExternalDevice(ZR_HANDLE(this));
}

void ZandorilTab::onGetExternalDevice(ZR_HANDLE handle, GetExternalDeviceResp resp)
{
    if (!ownHandle(handle))
        return;
    if (resp.Failed()) {
        ++m_usbFailures;
        qCDebug(lcDevice) << "---------onGetExternalDevice:" << m_usbFailures << "--------";
        if (m_usbFailures >= kMaxUsbFailures) {
            m_usbFailures = 0;
            tryConnect();
        }
    } else {
        m_usbFailures = 0;
    }
    m_isUsbPlug = resp.exteralDevice && (resp.UStatus || resp.SDStatus || resp.TMStatus);
    emit isUsbPlugChange();
}

// ---- upload entry ------------------------------------------------------------

void ZandorilTab::addUploadFiles(QVariantMap value, QList<QUrl> paths)
{
    emit sg_showLoading();
    m_upPaths = paths;
    m_upFolder = ZrFolderInfo();
    m_upFolder.fromJsonValue(value);
    if (!m_upload || !m_upload->addUpFiles(m_upFolder, m_upPaths, false))
        onAddUpFiles(false);
}

void ZandorilTab::goUploadFiles()
{
    if (m_upPaths.isEmpty())
        return;
    emit sg_showLoading();
    if (!m_upload || !m_upload->addUpFiles(m_upFolder, m_upPaths, true))
        onAddUpFiles(false);
}

void ZandorilTab::onAddUpFiles(bool rs)
{
    emit sg_cancelLading();
    if (rs) {
        emit sg_notifyStatus(1, tr("%1 file Add upload file completed").arg(m_upPaths.size()), ToastSuccess);
        if (m_upload)
            m_upload->getTotalNum();
        m_upPaths.clear();
        return;
    }
    emit sg_notifyStatus(303, tr("Add upload file faile"), ToastError);
}

void ZandorilTab::onAddUpFiles2(ZrFolderInfo fInfo, QList<QUrl> paths, bool isUp)
{
    emit sg_cancelLading();
    m_upFolder = fInfo;
    m_upPaths = paths;
    emit rUploadAskTip(isUp);
}

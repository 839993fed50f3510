#include "tabsession.h"

#include "manager/networkshare.h"
#include "manager/qvdownloadmanager.h"
#include "manager/qvfinishmanager.h"
#include "manager/qvuploadmanager.h"
#include "manager/singlefiledownmanager.h"
#include "storages/thumb/zandorilthumb.h"
#include "storages/zandorildevice.h"
#include "storages/zandorilsdk.h"
#include "storages/zandoriluser.h"
#include "types/userinfo.h"
#include "utils/logcategories.h"
#include "utils/utils.h"

#include <netsdk/zandoril_network_sdk.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QMutexLocker>
#include <QtCore/QWaitCondition>
#include <QtCore/QWriteLocker>

#include <algorithm>
#include <list>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace {

// Sessions handed over to be freed: waiting for the page's teardown to end,
// then each on a thread of its own until it is gone. The threads are owned
// here: one that has freed its session is joined by the next release or by
// waitReleased, and whatever is left when the process ends is joined then.
struct Releases {
    QMutex mutex;
    QWaitCondition idle;
    QList<TabSession*> waiting;
    int pending = 0; // waiting ones included
    std::list<std::thread> threads;
    std::vector<std::thread::id> over; // threads past their last step here

    ~Releases()
    {
        for (std::thread& t : threads)
            t.join();
    }

    // Joins the threads that are over; with the lock not held.
    void reap()
    {
        std::vector<std::thread> ended;
        {
            QMutexLocker locker(&mutex);
            for (auto it = threads.begin(); it != threads.end();) {
                if (std::find(over.begin(), over.end(), it->get_id()) != over.end()) {
                    ended.push_back(std::move(*it));
                    it = threads.erase(it);
                } else {
                    ++it;
                }
            }
            over.clear();
        }
        for (std::thread& t : ended)
            t.join();
    }
};

Releases& releases()
{
    static Releases r;
    return r;
}

} // namespace

TabSession::TabSession()
    : m_sdk(new sdk::plugins::zandoril_network_sdk())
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
}

TabSession::~TabSession()
{
    finishRelease();
}

// ---- closing -------------------------------------------------------------------

void TabSession::release(std::unique_ptr<TabSession> session)
{
    if (!session)
        return;
    TabSession* s = session.release();
    s->m_closing = true;
    // Nothing reaches the closed tab from here on, and nothing waits on the
    // network: calls under way end unanswered, a sleeping device's wait ends.
    s->disconnect();
    QObject::disconnect(s->m_languageFollow);
    if (s->m_sdk) {
        s->m_sdk->set_observer(nullptr);
        s->m_sdk->shutdown();
    }
    if (s->m_user)
        s->m_user->endWaits();
    if (s->m_device)
        s->m_device->endWaits();
    s->moveToThread(nullptr);
    Releases& r = releases();
    {
        QMutexLocker locker(&r.mutex);
        r.waiting.append(s);
        ++r.pending;
    }
    // The rest of the page (a player streaming through this session, models
    // holding its services) goes in the same teardown: the freeing starts
    // once that is over.
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, &TabSession::startReleases, Qt::QueuedConnection);
    else
        startReleases();
}

void TabSession::startReleases()
{
    Releases& r = releases();
    r.reap();
    QMutexLocker locker(&r.mutex);
    const QList<TabSession*> sessions = std::exchange(r.waiting, {});
    for (TabSession* s : sessions) {
        try {
            r.threads.emplace_back([s] {
                delete s;
                Releases& done = releases();
                QMutexLocker doneLocker(&done.mutex);
                --done.pending;
                done.over.push_back(std::this_thread::get_id());
                done.idle.wakeAll();
            });
        } catch (const std::system_error& e) {
            // No thread to be had: freed here, its calls having ended unanswered.
            qCWarning(lcDevice) << "TabSession::startReleases - no thread:" << e.what();
            locker.unlock();
            delete s;
            locker.relock();
            --r.pending;
            r.idle.wakeAll();
        }
    }
}

bool TabSession::waitReleased(int timeoutMs)
{
    // Without an event loop (quitting), the handed-over sessions start here.
    startReleases();
    Releases& r = releases();
    QDeadlineTimer deadline(timeoutMs);
    bool released = true;
    {
        QMutexLocker locker(&r.mutex);
        while (r.pending > 0 && released) {
            if (!r.idle.wait(&r.mutex, deadline))
                released = r.pending == 0;
        }
    }
    r.reap();
    return released;
}

// The services hold this session: each one's jobs end before anything goes. The
// queues write their running rows paused as they go.
void TabSession::finishRelease()
{
    m_closing = true;
    if (m_sdk)
        m_sdk->set_observer(nullptr);
    // Thumbnail downloads run through the library instance.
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
    // Last: the services' transfers and thumbnail downloads ran through it.
    m_sdk.reset();
}

// ---- the application object -------------------------------------------------------

void TabSession::setApp(QObject* app)
{
    m_app = app;
}

ZandorilSdk* TabSession::app() const
{
    return qobject_cast<ZandorilSdk*>(m_app.data());
}

bool TabSession::appHasLogin(bool cloud) const
{
    ZandorilSdk* sdk = app();
    ZandorilUser* user = sdk ? sdk->userService() : nullptr;
    if (!user)
        return false;
    return cloud ? user->isUserLogin() : user->is_login();
}

DeviceInfo TabSession::currentDevice() const
{
    return m_user ? m_user->getCurrentDeviceInfo() : DeviceInfo();
}

// ---- connection ----------------------------------------------------------------------

void TabSession::initNetwork()
{
    ZandorilSdk* sdk = app();
    if (!sdk || !m_sdk || m_closing) {
        qCWarning(lcDevice) << "ZandorilTab::initNetwork - no application object.";
        return;
    }
    // Same options as the application's own instance, the language included,
    // now and after a switch.
    m_sdk->init(sdk->channelOption());
    if (!m_languageFollow) {
        m_languageFollow = connect(sdk, &ZandorilSdk::languageChanged, this, [this, sdk] {
            if (m_sdk && !m_closing)
                m_sdk->set_language(sdk->serviceLanguage());
        });
    }
    m_sdk->set_observer(this);
    qCDebug(lcDevice) << "ZandorilTab::initNetwork - m_zandoril_network.";
    const UserInfo user = sdk->userService() ? sdk->userService()->getCurrentUserInfo() : UserInfo();
    sdk::cores::model::user_info info;
    info.access_id = user.accessId.toStdString();
    info.comm_id = user.commId.toStdString();
    info.cookie = user.cookie.toStdString();
    m_sdk->set_user_info(info);
}

bool TabSession::connect_to(const sdk::cores::model::device_info& info, sdk::cores::protocol::response* result)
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
    tokenRenewed();
    qCDebug(lcDevice) << "ZandorilTab::connect_to - device_info. over." << ok;
    return ok;
}

bool TabSession::connect_tab(const DeviceInfo&, sdk::cores::protocol::response*)
{
    // Only the application object opens tabs.
    return false;
}

bool TabSession::try_connect(sdk::cores::protocol::response* result)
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
    const bool ok = m_sdk && m_sdk->reconnect_device(result);
    tokenRenewed();
    return ok;
}

void TabSession::tokenRenewed()
{
    QMutexLocker locker(&m_tryLock);
    ++m_tokenGeneration;
    m_expiryTaken = false;
}

bool TabSession::takeTokenExpiry(quint64 generation)
{
    QMutexLocker locker(&m_tryLock);
    if (generation != m_tokenGeneration.load() || m_expiryTaken)
        return false;
    m_expiryTaken = true;
    return true;
}

bool TabSession::is_online()
{
    return m_sdk && m_status.load() != sdk::cores::zandoril::NONE;
}

bool TabSession::is_local()
{
    const int status = m_status.load();
    return status == sdk::cores::zandoril::LOCAL_LAN || status == sdk::cores::zandoril::UPNP_LAN;
}

int TabSession::netState()
{
    return netStateOf(m_status.load());
}

int TabSession::netStateOf(int status)
{
    switch (status) {
    case sdk::cores::zandoril::NONE:
        return -1;
    case sdk::cores::zandoril::LOCAL_LAN:
        return 1;
    case sdk::cores::zandoril::UPNP_LAN:
        return 2;
    case sdk::cores::zandoril::REMOTE_WAN:
        return 3;
    default:
        return 0;
    }
}

bool TabSession::device_online(const NetworkShare&, const device_access_func& access)
{
    if (m_closing)
        return false;
    if (is_online())
        return access ? access(m_sdk.get(), is_local()) : false;
    qCDebug(lcDevice) << "ZandorilTab::device_online - tryConnect not impliment.";
    tryConnect();
    return false;
}

void TabSession::tryConnect()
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
    m_user->tryConnectDevice(handle());
}

int TabSession::tryConnectNum()
{
    QMutexLocker locker(&m_tryLock);
    return m_tryConnectNum;
}

bool TabSession::isTryPending()
{
    QMutexLocker locker(&m_tryLock);
    return m_tryPending;
}

void TabSession::connectionEnded(bool connected)
{
    QMutexLocker locker(&m_tryLock);
    if (connected)
        m_tryConnectNum = 0;
    m_tryPending = false;
    // An attempt that fetched no token leaves the expiry open to the next one.
    m_expiryTaken = false;
}

void TabSession::stopAllTask()
{
    if (!m_user || currentDevice().deviceId.isEmpty())
        return;
    if (m_upload && m_upload->isRun())
        m_upload->stopAllTask();
    if (m_down && m_down->isRun())
        m_down->stopAllTask();
}

void TabSession::close()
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

// ---- library callbacks (library threads) -----------------------------------------------

namespace {

const char* statusName(int status)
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

} // namespace

void TabSession::on_status(int code, const std::string& message, int)
{
    qCDebug(lcDevice) << "ZandorilTab::on_status - code " << code << ", " << QString::fromStdString(message);
}

void TabSession::on_network_status(sdk::cores::zandoril::network_status status, const std::string& message)
{
    qCDebug(lcDevice) << "ZandorilTab::on_network_status - status " << statusName(status) << ", "
                      << QString::fromStdString(message);
    m_status = int(status);
    if (status != sdk::cores::zandoril::NONE && status != sdk::cores::zandoril::CONNECTE && m_thumb && !m_closing)
        m_thumb->start();
    emit netStateChanged();
}

void TabSession::on_ws_response(const std::string& data)
{
    // Pushes may carry account details: their size only.
    qCDebug(lcDevice) << "ZandorilTab::on_ws_response - data " << data.size() << "bytes";
}

// ---- what the services ask of the session ---------------------------------------------

QString TabSession::appCookiePrefix()
{
    ZandorilSdk* zr = app();
    return zr ? zr->appCookiePrefix() : QString();
}

QString TabSession::appUrl()
{
    ZandorilSdk* zr = app();
    return zr ? zr->appUrl() : QString();
}

QString TabSession::appWsUrl()
{
    ZandorilSdk* zr = app();
    return zr ? zr->appWsUrl() : QString();
}

QString TabSession::appDeviceId()
{
    return currentDevice().deviceId;
}

int TabSession::appMode()
{
    ZandorilSdk* zr = app();
    return zr ? zr->appMode() : 0;
}

QString TabSession::downloadPath()
{
    ZandorilSdk* zr = app();
    return zr ? zr->downloadPath() : QString();
}

QString TabSession::deviceUUID()
{
    ZandorilSdk* zr = app();
    return zr ? zr->deviceUUID() : QString();
}

UserInfo TabSession::getCurUserInfo()
{
    ZandorilSdk* sdk = app();
    return sdk && sdk->userService() ? sdk->userService()->getCurrentUserInfo() : UserInfo();
}

DeviceInfo TabSession::getCurDeviceInfo()
{
    // The account service's workers replace the current device at any time.
    return currentDevice();
}

void TabSession::setDeviceInfo(DeviceInfo& device)
{
    if (m_user)
        m_user->setDeviceInfo(device);
}

int TabSession::getCurrentDeviceType()
{
    return m_user ? m_user->getCurrentDeviceType() : 0;
}

bool TabSession::isPCDevice()
{
    return m_user && m_user->isPCDevice();
}

bool TabSession::noUploadPower()
{
    const DeviceInfo device = currentDevice();
    if (device.uploadPermission == 2)
        return true;
    return device.uploadPermission == 1 && device.limitCapacity * (qint64(1) << 30) <= device.userSize;
}

ThumbI* TabSession::thumbI()
{
    return m_thumb.get();
}

/*
 * Connects one library instance to a device of the test server and answers for it through the
 * session interface. connect() sets the library up, registers the session as observer and switches
 * to the device; the routes the library reports land in m_route, which netState() and
 * device_online() read. connect() and reconnect() both store their outcome in m_connected, so a
 * failed reconnect leaves the session offline. Wake-up notices gather in a list behind m_lock.
 */
#include "devicesession.h"

#include "devicesimfixture.h"

#include <QtCore/QMutexLocker>

DeviceSession::DeviceSession()
    : m_sdk(new sdk::plugins::zandoril_network_sdk())
{
}

DeviceSession::~DeviceSession()
{
    // The library holds this object as its observer, so it is detached before the members that a
    // report would write to are destroyed.
    m_sdk->set_observer(nullptr);
}

DeviceSession::Target DeviceSession::targetOf(DeviceSimFixture& sim, int index)
{
    Target t;
    t.cloudUrl = sim.cloudUrl();
    t.cloudHost = sim.cloudHost();
    t.accessId = sim.accessId();
    t.deviceId = sim.deviceId(index);
    t.deviceSn = sim.deviceSn(index);
    t.port = sim.devicePort(index);
    return t;
}

bool DeviceSession::connect(DeviceSimFixture& sim, int index)
{
    return connect(targetOf(sim, index));
}

int DeviceSession::netState()
{
    using namespace sdk::cores::zandoril;
    switch (m_route.load()) {
    case LOCAL_LAN:
        return 1;
    case UPNP_LAN:
        return 2;
    case REMOTE_WAN:
        return 3;
    case CONNECTE:
        return 0;
    default:
        return -1;
    }
}

bool DeviceSession::connect(const Target& target)
{
    sdk::cores::zandoril::zandoril_channel_option option;
    option.app_url = target.cloudUrl.toStdString();
    option.app_id = kAppId;
    option.app_key = kAppKey;
    option.version = "2.6";
    option.language = "en";
    m_sdk->init(option);
    // Registered before switch_device, so that a route reported while connecting already reaches
    // m_route.
    m_sdk->set_observer(this);
    m_cloudHost = target.cloudHost;
    m_user.accessId = target.accessId;
    m_device.deviceId = target.deviceId;
    m_device.accessId = target.accessId;

    sdk::cores::model::user_info user;
    user.access_id = target.accessId.toStdString();
    m_sdk->set_user_info(user);

    sdk::cores::model::device_info info;
    info.device_id = target.deviceId.toStdString();
    info.access_id = target.accessId.toStdString();
    info.device_sn = target.deviceSn.toStdString();
    info.ip = "127.0.0.1";
    info.port = QString::number(target.port).toStdString();
    sdk::cores::protocol::response result;
    const bool connected = m_sdk->switch_device(info, &result);
    m_connected = connected;
    return connected;
}

bool DeviceSession::reconnect()
{
    sdk::cores::protocol::response result;
    const bool connected = m_sdk->reconnect_device(&result);
    m_connected = connected;
    return connected;
}

QVector<bool> DeviceSession::wakeups()
{
    QMutexLocker locker(&m_lock);
    return m_wakeups;
}

bool DeviceSession::device_online(const NetworkShare&, const device_access_func& access)
{
    // Without a route access is not run, so false means either that no call was made or that
    // access itself returned false.
    if (!is_online() || route() == 0)
        return false;
    return access(m_sdk.get(), is_local());
}

void DeviceSession::wakupNotify(bool isShow)
{
    QMutexLocker locker(&m_lock);
    m_wakeups.append(isShow);
}

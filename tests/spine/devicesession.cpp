#include "devicesession.h"

#include "devicesimfixture.h"

#include <QtCore/QMutexLocker>

DeviceSession::DeviceSession()
    : m_sdk(new sdk::plugins::zandoril_network_sdk())
{
}

DeviceSession::~DeviceSession()
{
    m_sdk->set_observer(nullptr);
}

bool DeviceSession::connect(DeviceSimFixture& sim, int index)
{
    sdk::cores::zandoril::zandoril_channel_option option;
    option.app_url = sim.cloudUrl().toStdString();
    option.app_id = "9D5167B7F97C580C79B72DD3F3454342";
    option.app_key = "22280F64BE82907B064BC6F7AA46DF33";
    option.version = "2.6";
    option.language = "zh";
    m_sdk->init(option);
    m_sdk->set_observer(this);
    m_cloudHost = sim.cloudHost();
    m_user.accessId = sim.accessId();
    m_device.deviceId = sim.deviceId(index);
    m_device.accessId = sim.accessId();

    sdk::cores::model::user_info user;
    user.access_id = sim.accessId().toStdString();
    m_sdk->set_user_info(user);

    sdk::cores::model::device_info info;
    info.device_id = sim.deviceId(index).toStdString();
    info.access_id = sim.accessId().toStdString();
    info.device_sn = sim.deviceSn(index).toStdString();
    info.ip = "127.0.0.1";
    info.port = QString::number(sim.devicePort(index)).toStdString();
    sdk::cores::protocol::response result;
    m_connected = m_sdk->switch_device(info, &result);
    return m_connected;
}

QVector<bool> DeviceSession::wakeups()
{
    QMutexLocker locker(&m_lock);
    return m_wakeups;
}

bool DeviceSession::device_online(const NetworkShare&, const device_access_func& access)
{
    if (!is_online() || route() == 0)
        return false;
    return access(m_sdk.get(), is_local());
}

void DeviceSession::wakupNotify(bool isShow)
{
    QMutexLocker locker(&m_lock);
    m_wakeups.append(isShow);
}

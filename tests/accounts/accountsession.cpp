/*
 * Drives a real library instance aimed at the simulated cloud. The session observes that library
 * from construction to destruction, and the reported status gates device_online.
 */
#include "accountsession.h"

#include "devicesimfixture.h"
#include "models/user/cconfig.h"

#include <QtCore/QMutexLocker>

AccountSession::AccountSession(DeviceSimFixture& sim, const QString& deviceKey)
    : m_sdk(new sdk::plugins::zandoril_network_sdk())
    , m_cloudHost(sim.cloudHost())
    , m_deviceKey(deviceKey)
{
    sdk::cores::zandoril::zandoril_channel_option option;
    option.app_url = sim.cloudUrl().toStdString();
    option.app_id = CConfig::kDefaultAppId;
    option.app_key = CConfig::kDefaultAppKey;
    option.version = "2.6";
    option.language = "en";
    m_sdk->init(option);
    m_sdk->set_observer(this);
}

AccountSession::~AccountSession()
{
    // Cleared first, because the members the callback writes to are destroyed before m_sdk is.
    m_sdk->set_observer(nullptr);
}

QList<sdk::cores::model::device_info> AccountSession::connectRecords()
{
    QMutexLocker locker(&m_lock);
    return m_records;
}

bool AccountSession::device_online(const NetworkShare&, const device_access_func& access)
{
    return m_route != 0 && access(m_sdk.get(), is_local());
}

bool AccountSession::connect_to(const sdk::cores::model::device_info& info, sdk::cores::protocol::response* result)
{
    {
        // Recorded before switching, so refused attempts count too; the lock is released before
        // the blocking call so connectRecords() need not wait for it.
        QMutexLocker locker(&m_lock);
        m_records << info;
    }
    return m_sdk->switch_device(info, result);
}

bool AccountSession::try_connect(sdk::cores::protocol::response* result)
{
    return m_sdk->reconnect_device(result);
}

/*
 * Brings an account service to the signed-in, connected state in two steps, each waiting for its
 * answer signal. The login must succeed before the device connection is tried, and the first
 * failure sets error and ends start().
 */
#include "signedindevice.h"

#include "devicesimfixture.h"
#include "recorder.h"

#include <QtCore/QCryptographicHash>
#include <QtTest/QtTest>

namespace {
// Milliseconds for one wait; start() has two, so it can wait about 40 seconds.
constexpr int kWait = 20000;
}

SignedInDevice::SignedInDevice(DeviceSimFixture& sim, int deviceIndex)
    : m_sim(sim)
    , m_index(deviceIndex)
    , m_session(new AccountSession(sim))
    , m_user(new ZandorilUser(nullptr))
{
    m_user->init(m_session.get());
}

SignedInDevice::~SignedInDevice()
{
    // The service was initialised with the session's raw pointer, so it goes first.
    m_user.reset();
    m_session.reset();
}

bool SignedInDevice::start()
{
    m_sim.control("account/trust", {{"deviceKey", m_session->deviceUUID()}});
    // Attached before the request so that the answer cannot be missed.
    Recorder login(m_user.get(), &ZandorilUser::rAccountLogin);
    const QString hash = QString::fromLatin1(
        QCryptographicHash::hash(m_sim.demoPassword().toLocal8Bit(), QCryptographicHash::Sha1).toHex().toUpper());
    m_user->accountLogin(m_sim.demoPhone(), hash);
    if (!QTest::qWaitFor([&] { login.settle(); return !login.isEmpty(); }, kWait) || login.at(0).at(0).toInt() != 1) {
        error = QStringLiteral("no login");
        return false;
    }
    DeviceInfo d;
    d.deviceId = m_sim.deviceId(m_index);
    d.accessId = m_sim.accessId();
    d.deviceSN = m_sim.deviceSn(m_index);
    d.deviceOwnerName = QStringLiteral("Device");
    d.locationIp = QStringLiteral("127.0.0.1");
    d.port = QString::number(m_sim.devicePort(m_index));
    d.appCode = QStringLiteral("4061");
    d.local_hport = d.port;
    d.local_hsport = d.port;
    d.devicePermission = 1;
    Recorder connected(m_user.get(), &ZandorilUser::rConnectState);
    m_user->connectDevice(1, d);
    // Value 2 of the signal is the result code; 1 means connected.
    if (!QTest::qWaitFor([&] { connected.settle(); return !connected.isEmpty(); }, kWait)
        || connected.at(0).at(2).toInt() != 1) {
        error = QStringLiteral("no connection");
        return false;
    }
    return true;
}

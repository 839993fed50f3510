// Device connection through the account service against the test device
// server: connect, local-account login, retry and tab opening, with the
// library's refusals turned into the results the pages show.
#include "accountsession.h"
#include "devicesimfixture.h"
#include "recorder.h"

#include "storages/zandoriluser.h"
#include "storages/zandoriludp.h"
#include "utils/utils.h"

#include <QtTest/QtTest>

#include <memory>

namespace {

// Upper limit in milliseconds for one wait; the QTRY macros go on as soon as their condition
// holds.
constexpr int kWait = 20000;
// Positive on purpose of the checks: the registry issues negative numbers only, so
// ZrHandles::isRetired() is false for this one and the answer is not taken for an abandoned
// request.
const ZR_HANDLE kHandle = 4242;

} // namespace

// One simulator serves the whole run, while session and service are built anew for each data row.
// Since the simulator keeps its state between rows, init() has to undo what a row changed.
class TestConnect : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void connectDevice_data();
    void connectDevice();
    void loginDevice_data();
    void loginDevice();
    void scannedDeviceSignsInWhereItAnswers_data();
    void scannedDeviceSignsInWhereItAnswers();
    void tryConnectDevice_data();
    void tryConnectDevice();
    void connectDeviceTabAlwaysSucceeds();

private:
    DeviceInfo simDevice(int index) const;

    DeviceSimFixture m_sim;
    std::unique_ptr<AccountSession> m_session;
    std::unique_ptr<ZandorilUser> m_user;
};

// A failure here makes Qt Test skip the test functions, so they can rely on a running simulator.
void TestConnect::initTestCase()
{
    QVERIFY2(m_sim.start(), qPrintable(m_sim.errorString()));
}

void TestConnect::init()
{
    // Rows script faults, cut the LAN route or take device 0 offline. Without these resets an
    // offline row would spoil the next one, and request counts would include earlier rows.
    QVERIFY(m_sim.clearFaults());
    QVERIFY(m_sim.clearRequests());
    QVERIFY(m_sim.setOnline(0, true));
    QVERIFY(m_sim.setLanReachable(0, true));
    m_session.reset(new AccountSession(m_sim));
    m_user.reset(new ZandorilUser(nullptr));
    QVERIFY(m_user->init(m_session.get()));
}

void TestConnect::cleanup()
{
    // Qt Test calls this after a failed row as well. The service holds the session it was
    // initialised with, so it is destroyed before it.
    m_user.reset();
    m_session.reset();
}

// Describes a simulated device reachable on loopback, with the same port as cloud port and as both
// local ports. localAT stays unset; loginDevice() fills it in per row.
DeviceInfo TestConnect::simDevice(int index) const
{
    DeviceInfo d;
    d.deviceId = m_sim.deviceId(index);
    d.accessId = m_sim.accessId();
    d.deviceSN = m_sim.deviceSn(index);
    d.deviceOwnerName = "Device";
    d.locationIp = "127.0.0.1";
    d.port = QString::number(m_sim.devicePort(index));
    d.appCode = "4061";
    d.local_hport = d.port;
    d.local_hsport = d.port;
    return d;
}

// The situation picks what is changed before connecting; code and message are what rConnectState
// must carry, and route is the status the library last reported to the session. Route 2 is one
// that AccountSession::is_local() accepts, 4 is not, and 0 is the value before any report.
void TestConnect::connectDevice_data()
{
    QTest::addColumn<QString>("situation");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("route");
    QTest::addColumn<bool>("loggedOut");

    QTest::newRow("same network") << "lan" << 1 << "Connect Success" << 2 << false;
    QTest::newRow("through the relay") << "relay" << 1 << "Connect Success" << 4 << false;
    // The library answers code 0 when no route reaches the device.
    QTest::newRow("device offline") << "offline" << -1 << "Connect fail" << 0 << false;
    // The page gets a plain -1 without text here; the code 2605 and its message arrive through
    // rLogoutChange instead.
    QTest::newRow("signed in elsewhere") << "2605" << -1 << "" << 0 << true;
    QTest::newRow("device the service does not know") << "unknown" << -9999 << "device not found" << 0 << false;
}

void TestConnect::connectDevice()
{
    QFETCH(QString, situation);
    QFETCH(int, code);
    QFETCH(QString, message);
    QFETCH(int, route);
    QFETCH(bool, loggedOut);

    DeviceInfo device = simDevice(0);
    if (situation == "relay")
        QVERIFY(m_sim.setLanReachable(0, false));
    if (situation == "offline")
        QVERIFY(m_sim.setOnline(0, false));
    // Only the id is replaced; address and ports still lead to the running device, so the refusal
    // comes from the id and not from an unreachable host.
    if (situation == "unknown")
        device.deviceId = "ZRD-unknown";
    if (situation == "2605") {
        DeviceSimFixture::Fault f;
        f.path = "/api/v2/netsdk/device/token";
        f.hasCode = true;
        f.code = 2605;
        f.info = "signed in on another computer";
        QVERIFY(m_sim.scriptFault(f));
    }

    // Both recorders are attached before the request, so no signal can slip by between the call
    // and the checks.
    Recorder states(m_user.get(), &ZandorilUser::rConnectState);
    Recorder logouts(m_user.get(), &ZandorilUser::rLogoutChange);
    m_user->connectDevice(kHandle, device);
    QTRY_COMPARE_WITH_TIMEOUT(states.size(), 1, kWait);
    const QVariantList result = states.at(0);
    QCOMPARE(result.at(0).value<ZR_HANDLE>(), kHandle);
    // The device asked for comes back in failures too: the unknown row expects the replaced id
    // here.
    QCOMPARE(result.at(1).value<DeviceInfo>().deviceId, device.deviceId);
    QCOMPARE(result.at(2).toInt(), code);
    QCOMPARE(result.at(3).toString(), message);
    // The last value is false for a connection asked for directly; tryConnectDevice() below
    // expects true for a retry.
    QCOMPARE(result.at(4).toBool(), false);
    QCOMPARE(m_session->route(), route);
    // The current device changes only when the connection stands.
    QCOMPARE(m_user->getCurrentDeviceInfo().deviceId, code == 1 ? device.deviceId : QString());
    logouts.settle();
    // Checked in all rows, so that an ordinary failure such as an offline device is seen not to
    // sign the user out.
    QCOMPARE(logouts.size(), loggedOut ? 1 : 0);
    if (loggedOut)
        QCOMPARE(logouts.at(0), (QVariantList{2605, QStringLiteral("signed in on another computer")}));
    // A model-2 device with both local ports goes out with the newest code type.
    const auto records = m_session->connectRecords();
    // Holds for the failing rows too, because AccountSession::connect_to() stores the record
    // before it asks the library to switch.
    QCOMPARE(records.size(), 1);
    QCOMPARE(records.at(0).codeType, 2);
    QCOMPARE(records.at(0).port, device.port.toStdString());
}

// localAT is the account name the device is already bound to, account the one typed. A row with
// refusal 0 leaves the answer to the simulated device; otherwise the scripted code must come
// through unchanged. Codes 2601 to 2603 share one message, while 2004 gets the general one.
void TestConnect::loginDevice_data()
{
    QTest::addColumn<QString>("localAT");
    QTest::addColumn<QString>("account");
    QTest::addColumn<int>("refusal"); // scripted reply of the device, 0 for none
    QTest::addColumn<bool>("rightPassword");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("logins"); // requests that reached the device

    QTest::newRow("right account") << "" << "admin" << 0 << true << 1 << "Connect Success" << 1;
    QTest::newRow("bound to this account") << "admin" << "admin" << 0 << true << 1 << "Connect Success" << 1;
    QTest::newRow("2601") << "" << "admin" << 2601 << true << 2601 << "Login faile acount or pwd error" << 1;
    QTest::newRow("2602") << "" << "admin" << 2602 << true << 2602 << "Login faile acount or pwd error" << 1;
    QTest::newRow("2603") << "" << "admin" << 2603 << true << 2603 << "Login faile acount or pwd error" << 1;
    // The device's own answer to a wrong password.
    QTest::newRow("wrong password") << "" << "admin" << 0 << false << 2602 << "Login faile acount or pwd error" << 1;
    QTest::newRow("other refusal") << "" << "admin" << 2004 << true << 2004 << "Local acount login faile" << 1;
    // Account names compare case-sensitively; nothing is sent.
    QTest::newRow("bound to another name") << "a" << "A" << 0 << true << -1 << "Login faile acount or pwd error"
                                           << 0;
}

void TestConnect::loginDevice()
{
    QFETCH(QString, localAT);
    QFETCH(QString, account);
    QFETCH(int, refusal);
    QFETCH(bool, rightPassword);
    QFETCH(int, code);
    QFETCH(QString, message);
    QFETCH(int, logins);

    // The scripted rows use the right password, so the refusal they see can come only from this
    // fault.
    if (refusal) {
        DeviceSimFixture::Fault f;
        f.path = "/netsdk/login";
        f.hasCode = true;
        f.code = refusal;
        f.info = "refused";
        QVERIFY(m_sim.scriptFault(f));
    }
    DeviceInfo device = simDevice(0);
    device.localAT = localAT;
    QString password = rightPassword ? m_sim.localPassword(0) : QStringLiteral("wrong");
    // Attached before the call, since the name mismatch is decided without a request and its
    // answer could come early.
    Recorder results(m_user.get(), &ZandorilUser::rLoginDevice);
    m_user->loginDevice(kHandle, device, account, password);
    QTRY_COMPARE_WITH_TIMEOUT(results.size(), 1, kWait);
    QCOMPARE(results.at(0), (QVariantList{QVariant::fromValue(kHandle), code, message}));
    // init() cleared the request log, so this counts the logins of this row alone: 1 even when the
    // device refuses, 0 when the names differ.
    QCOMPARE(m_sim.requests(QString(), "/netsdk/login").size(), logins);
    QCOMPARE(m_user->getCurrentDeviceInfo().deviceId, code == 1 ? device.deviceId : QString());
    // The login data signs the user in on this service (without a cloud cookie).
    QCOMPARE(m_user->is_login(), code == 1);
    QVERIFY(!m_user->isUserLogin());
    if (code == 1) {
        QCOMPARE(m_user->getCurrentUserInfo().accessId, m_sim.accessId());
        QCOMPARE(m_user->getCurrentDeviceInfo().localAT, m_sim.localAccount(0));
    }
    // A row that sends nothing need not leave a record, and at(0) on an empty list would abort the
    // test.
    if (logins) {
        const auto record = m_session->connectRecords().at(0);
        QVERIFY(record.local_login);
        QCOMPARE(record.codeType, 2);
        QCOMPARE(record.account, account.toStdString());
    }
}

// Both rows go through the same scan; only the password differs, so a failure in both points to
// the scan or the address rather than to the login.
void TestConnect::scannedDeviceSignsInWhereItAnswers_data()
{
    QTest::addColumn<bool>("rightPassword");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    QTest::newRow("right password") << true << 1 << "Connect Success";
    QTest::newRow("wrong password") << false << 2602 << "Login faile acount or pwd error";
}

// The device as the LAN scan reports it, with the address and ports it
// announced and no port of the cloud's, signs in with the password the login
// page hashes.
void TestConnect::scannedDeviceSignsInWhereItAnswers()
{
    QFETCH(bool, rightPassword);
    QFETCH(int, code);
    QFETCH(QString, message);

    // Aims the scan at loopback and the simulator's UDP port; this has to be set before
    // scanUdpDevice() sends anything.
    m_user->udp()->setBroadcastAddress("127.0.0.1");
    m_user->udp()->setPorts(0, m_sim.udpPort());
    Recorder found(m_user.get(), &ZandorilUser::rBroadcastDeviceInfo);
    m_user->scanUdpDevice(kHandle);
    DeviceInfo device;
    // The macro evaluates the lambda again on each poll. It searches all answers so far, as
    // another device may answer first, and copies the match into device for the steps below.
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            for (int i = 0; i < found.size(); ++i) {
                const DeviceInfo d = found.at(i).at(1).value<DeviceInfo>();
                if (d.deviceId == m_sim.deviceId(0)) {
                    device = d;
                    return true;
                }
            }
            return false;
        }(),
        kWait);
    // With no cloud port present, the login has to find the device by its local port, which is
    // what this test is about.
    QVERIFY(device.port.isEmpty());
    QCOMPARE(device.local_hport, QString::number(m_sim.devicePort(0)));

    QString account = m_sim.localAccount(0);
    // A named variable, because getSha1() takes a non-const reference and cannot bind to a
    // temporary.
    QString typed = rightPassword ? m_sim.localPassword(0) : QStringLiteral("wrong");
    QString hash = Utils::getSha1(typed);
    Recorder results(m_user.get(), &ZandorilUser::rLoginDevice);
    m_user->loginDevice(kHandle, device, account, hash);
    QTRY_COMPARE_WITH_TIMEOUT(results.size(), 1, kWait);
    QCOMPARE(results.at(0), (QVariantList{QVariant::fromValue(kHandle), code, message}));
    QCOMPARE(m_user->is_login(), code == 1);
    // After a refused login no device may have become current, and the checks further down hold
    // for a success only.
    if (code != 1) {
        QCOMPARE(m_user->getCurrentDeviceInfo().deviceId, QString());
        return;
    }
    // Reached on the LAN where it answered; the login data names user and device.
    QCOMPARE(m_session->route(), 2);
    const UserInfo user = m_user->getCurrentUserInfo();
    QCOMPARE(user.accessId, m_sim.accessId());
    QVERIFY(!user.wxUserName.isEmpty());
    const DeviceInfo current = m_user->getCurrentDeviceInfo();
    QCOMPARE(current.deviceId, m_sim.deviceId(0));
    QCOMPARE(current.localAT, m_sim.localAccount(0));
    // The scan left port empty, so this value was filled in during the login.
    QCOMPARE(current.port, QString::number(m_sim.devicePort(0)));
    QCOMPARE(current.accessId, m_sim.accessId());
    QVERIFY(current.online);
}

// The two rows differ in whether the library has a device to go back to when the retry is made.
void TestConnect::tryConnectDevice_data()
{
    QTest::addColumn<bool>("connectFirst");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    QTest::newRow("after a connection") << true << 1 << "Connect Success";
    // The library never connected: its own code -1 becomes -9999.
    QTest::newRow("never connected") << false << -9999 << "Connect fail";
}

void TestConnect::tryConnectDevice()
{
    QFETCH(bool, connectFirst);
    QFETCH(int, code);
    QFETCH(QString, message);
    DeviceInfo device = simDevice(0);
    Recorder states(m_user.get(), &ZandorilUser::rConnectState);
    if (connectFirst) {
        m_user->connectDevice(kHandle, device);
        QTRY_COMPARE_WITH_TIMEOUT(states.size(), 1, kWait);
        // Makes sure the retry starts from a connection that stood; otherwise a later failure
        // would say nothing about reconnecting.
        QCOMPARE(states.at(0).at(2).toInt(), 1);
        // The device forgets its tokens: the retry fetches a fresh one.
        QVERIFY(m_sim.restartDevice(0));
        // Drops the first answer, so that the wait for size 1 below is met by the retry and at(0)
        // is its result.
        states.clear();
    }
    // Takes no device: the retry works from what the service already holds, which is why the row
    // without a connection expects an empty device id in the answer.
    m_user->tryConnectDevice(kHandle);
    QTRY_COMPARE_WITH_TIMEOUT(states.size(), 1, kWait);
    const QVariantList result = states.at(0);
    QCOMPARE(result.at(2).toInt(), code);
    QCOMPARE(result.at(3).toString(), message);
    QCOMPARE(result.at(4).toBool(), true);
    QCOMPARE(result.at(1).value<DeviceInfo>().deviceId, connectFirst ? device.deviceId : QString());
}

// The service must report code 1 and make the device current even though the session refuses to
// open the tab, so the answer does not depend on connect_tab().
void TestConnect::connectDeviceTabAlwaysSucceeds()
{
    // This session, like a device tab, opens no tabs: connect_tab answers false.
    DeviceInfo device = simDevice(1);
    Recorder states(m_user.get(), &ZandorilUser::rConnectState);
    m_user->connectDeviceTab(kHandle, device);
    QTRY_COMPARE_WITH_TIMEOUT(states.size(), 1, kWait);
    QCOMPARE(states.at(0).at(2).toInt(), 1);
    QCOMPARE(m_user->getCurrentDeviceInfo().deviceId, device.deviceId);
    // Opening a tab connects nothing itself.
    QVERIFY(m_session->connectRecords().isEmpty());
}

// Runs under QCoreApplication, so no display is needed. The moc include after it is required
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestConnect)
#include "tst_connect.moc"

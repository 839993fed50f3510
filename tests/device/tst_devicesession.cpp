// The device session of a tab against the test device server: the route it
// connects on, dropped links and reconnection with its bounded series, the
// refusals and sign-outs, local-account sessions, two tabs side by side, a tab
// closed while it connects, and the state the device's pages read.
#include "clientwindow.h"
#include "devicesimfixture.h"
#include "queuedspy.h"
#include "recorder.h"
#include "tabkit.h"

#include "storages/tabsession.h"
#include "storages/zandorilsdk.h"
#include "storages/zandoriltab.h"
#include "storages/zandoriluser.h"
#include "types/replycode.h"
#include "types/zrfolderinfo.h"
#include "utils/utils.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QJsonArray>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUrl>
#include <QtQml/QJSValue>
#include <QtTest/QtTest>

#include <algorithm>
#include <memory>

namespace {

constexpr int kWait = 20000;
const QString kTokenPath = QStringLiteral("/api/v2/netsdk/device/token");
const QString kLoginPath = QStringLiteral("/netsdk/login");

} // namespace

class TestDeviceSession : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    // The services' jobs and threads log: they end before the test logger
    // closes.
    void cleanupTestCase() { m_sdk.reset(); }

    void connectsOnTheRouteTheDeviceAnswers_data();
    void connectsOnTheRouteTheDeviceAnswers();
    void droppedLinkGoesOfflineAndReconnects();
    void threeFailedAttemptsThenTheQuestion();
    void refusedConnectionOffersLocalLogin();
    void signedInElsewhereWhileConnecting();
    void logoutMessages_data();
    void logoutMessages();
    void expiredTokenReconnects();
    void oneExpiryOneAnswer_data();
    void oneExpiryOneAnswer();
    void localAccountSessionReconnectsWithItsOwnAccount();
    void twoTabsHoldIndependentSessions();
    void tabClosedWhileConnecting();
    void uploadHandOffSendsTheFiles();
    void uploadPermission_data();
    void uploadPermission();
    void deviceSizeFromTheDetails();
    void firmwareFeatures_data();
    void firmwareFeatures();
    void externalStoragePoll();

private:
    QVariantMap deviceMap(int index, const QString& appCode = QStringLiteral("4061")) const;
    std::unique_ptr<ZandorilTab> openTab(int index, const QString& appCode = QStringLiteral("4061"));
    // init() and the first connection result; false when none came.
    bool connectTab(ZandorilTab* tab, int expectCode = 1);
    // Takes the device off every route and waits until the tab sees it gone.
    bool dropDevice(ZandorilTab* tab, int index);
    void signIn();
    int tokenRequests(int index);

    QTemporaryDir m_data;
    DeviceSimFixture m_sim;
    std::unique_ptr<ZandorilSdk> m_sdk;
};

void TestDeviceSession::initTestCase()
{
    QVERIFY(m_data.isValid());
    qRegisterMetaType<ToastLevel>("ToastLevel");
    DeviceSimFixture::Options options;
    options.devices = 2;
    QVERIFY2(m_sim.start(options), qPrintable(m_sim.errorString()));
    pointClientAt(m_sim, m_data);
    m_sdk.reset(new ZandorilSdk(nullptr));
    m_sdk->init(nullptr);
}

void TestDeviceSession::init()
{
    QVERIFY(m_sim.clearFaults());
    QVERIFY(m_sim.clearRequests());
    for (int i = 0; i < m_sim.deviceCount(); ++i) {
        QVERIFY(m_sim.setOnline(i, true));
        QVERIFY(m_sim.setLanReachable(i, true));
        // The server keeps the figures a test set: every test starts from these.
        const qint64 gib = qint64(1) << 30;
        const QJsonObject plain{{"uploadPermission", 0}, {"limitCapacity", 0},       {"userSize", 0},
                                {"isUploadFile", true},  {"capacity", 100 * gib},   {"userdCapacity", 60 * gib},
                                {"residualCapacity", 40 * gib}};
        QVERIFY(m_sim.control("device/detail", {{"deviceId", m_sim.deviceId(i)}, {"fields", plain}})
                    .value("code").toInt() == 1);
        QVERIFY(m_sim.control("device/storage", {{"deviceId", m_sim.deviceId(i)}, {"kind", "usb"}, {"attached", false}})
                    .value("code").toInt() == 1);
    }
    if (!m_sdk->userService()->isUserLogin())
        signIn();
}

void TestDeviceSession::cleanup()
{
    QVERIFY(m_sim.clearFaults());
    // Each test starts once the sessions of the tabs it closed are freed.
    QVERIFY(TabSession::waitReleased(kWait));
}

void TestDeviceSession::signIn()
{
    tabkit::signIn(m_sim, *m_sdk);
}

QVariantMap TestDeviceSession::deviceMap(int index, const QString& appCode) const
{
    return tabkit::deviceMap(m_sim, index, appCode);
}

std::unique_ptr<ZandorilTab> TestDeviceSession::openTab(int index, const QString& appCode)
{
    return tabkit::openTab(m_sim, *m_sdk, index, appCode);
}

bool TestDeviceSession::connectTab(ZandorilTab* tab, int expectCode)
{
    return tabkit::connectTab(*tab, expectCode);
}

bool TestDeviceSession::dropDevice(ZandorilTab* tab, int index)
{
    if (!m_sim.setOnline(index, false))
        return false;
    // A call that gets no answer makes the library look at the device again.
    tab->getUsbState();
    QElapsedTimer clock;
    clock.start();
    while (tab->netState() != ZandorilTab::NetOffline && clock.elapsed() < kWait)
        QTest::qWait(20);
    return tab->netState() == ZandorilTab::NetOffline;
}

int TestDeviceSession::tokenRequests(int index)
{
    int count = 0;
    for (const QJsonValue& r : m_sim.requests(QString(), kTokenPath)) {
        const QJsonDocument body = QJsonDocument::fromJson(r.toObject().value("body").toString().toUtf8());
        if (body.object().value("deviceId").toString() == m_sim.deviceId(index))
            ++count;
    }
    return count;
}

// ---- connecting -------------------------------------------------------------

void TestDeviceSession::connectsOnTheRouteTheDeviceAnswers_data()
{
    QTest::addColumn<bool>("lan");
    QTest::addColumn<int>("netState");
    QTest::addColumn<QString>("role"); // where the device commands arrive
    QTest::newRow("same local network") << true << int(ZandorilTab::NetLocal) << "device";
    QTest::newRow("through the relay") << false << int(ZandorilTab::NetRemote) << "relay";
}

void TestDeviceSession::connectsOnTheRouteTheDeviceAnswers()
{
    QFETCH(bool, lan);
    QFETCH(int, netState);
    QFETCH(QString, role);
    QVERIFY(m_sim.setLanReachable(0, lan));
    auto tab = openTab(0);
    QCOMPARE(tab->netState(), int(ZandorilTab::NetOffline));
    QCOMPARE(tab->title(), QStringLiteral("Device 0"));

    QSignalSpy states(tab.get(), &ZandorilTab::rConnectState);
    QSignalSpy menus(tab.get(), &ZandorilTab::menuTypeChanged);
    QSignalSpy groups(tab.get(), &ZandorilTab::hasGroupChanged);
    QSignalSpy loading(tab.get(), &ZandorilTab::sg_showLoading);
    QSignalSpy loaded(tab.get(), &ZandorilTab::sg_cancelLading);
    tab->init();
    QTRY_COMPARE_WITH_TIMEOUT(states.size(), 1, kWait);
    QCOMPARE(states.first(), (QVariantList{1, QStringLiteral("Connect Success"), false}));
    QCOMPARE(loading.size(), 1);
    QVERIFY(loaded.size() >= 1);
    QCOMPARE(groups.size(), 1);
    QCOMPARE(menus.size(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(tab->netState(), netState, kWait);
    QCOMPARE(tab->is_local(), lan);
    QVERIFY(tab->is_online());
    // The device is asked for its details and its attached storage on the
    // route the connection took.
    QTRY_VERIFY_WITH_TIMEOUT(!m_sim.requests("getDeviceInfo2").isEmpty(), kWait);
    QTRY_VERIFY_WITH_TIMEOUT(!m_sim.requests("getExternalDevice2").isEmpty(), kWait);
    for (const char* command : {"getDeviceInfo2", "getExternalDevice2"}) {
        const QJsonObject request = m_sim.requests(command).first().toObject();
        QCOMPARE(request.value("role").toString(), role);
        QCOMPARE(request.value("deviceId").toString(), m_sim.deviceId(0));
    }
    QCOMPARE(tokenRequests(0), 1);
}

// ---- losing the device and coming back -----------------------------------------

void TestDeviceSession::droppedLinkGoesOfflineAndReconnects()
{
    auto tab = openTab(0);
    QVERIFY(connectTab(tab.get()));
    QTRY_COMPARE_WITH_TIMEOUT(tab->netState(), int(ZandorilTab::NetLocal), kWait);
    // Each state is read as it is announced, on the announcing thread: read
    // later, it may already be the next one.
    struct Seen {
        QMutex lock;
        QList<int> states;
        bool has(int state)
        {
            QMutexLocker locker(&lock);
            return states.contains(state);
        }
    };
    const auto seen = std::make_shared<Seen>();
    ZandorilTab* const watched = tab.get();
    const QMetaObject::Connection watching = connect(
        watched, &ZandorilTab::netStateChanged, watched,
        [seen, watched] {
            const int state = watched->netState();
            QMutexLocker locker(&seen->lock);
            seen->states << state;
        },
        Qt::DirectConnection);

    QVERIFY(dropDevice(tab.get(), 0));
    QVERIFY(!tab->is_online());
    QTRY_VERIFY_WITH_TIMEOUT(seen->has(int(ZandorilTab::NetOffline)), kWait);
    disconnect(watching);

    // An attempt the loss itself started ends (failing) before the device comes back.
    QTRY_VERIFY_WITH_TIMEOUT(!tab->isTryPending(), kWait);
    QCoreApplication::processEvents();
    // Offline, a device request is not sent: it starts an attempt instead.
    QVERIFY(m_sim.setOnline(0, true));
    QSignalSpy states(tab.get(), &ZandorilTab::rConnectState);
    m_sim.clearRequests();
    tab->getUsbState();      // refused while the poll is offline: the attempt comes from the poll's request
    QTRY_COMPARE_WITH_TIMEOUT(states.size(), 1, kWait);
    QCOMPARE(states.first(), (QVariantList{1, QStringLiteral("Connect Success"), true}));
    QCOMPARE(tab->tryConnectNum(), 0);
    QVERIFY(!tab->isTryPending());
    QTRY_COMPARE_WITH_TIMEOUT(tab->netState(), int(ZandorilTab::NetLocal), kWait);
    QCOMPARE(tokenRequests(0), 1);
    // A reconnection refreshes the details again.
    QTRY_VERIFY_WITH_TIMEOUT(!m_sim.requests("getDeviceInfo2").isEmpty(), kWait);
}

void TestDeviceSession::threeFailedAttemptsThenTheQuestion()
{
    auto tab = openTab(0);
    QVERIFY(connectTab(tab.get()));
    QVERIFY(dropDevice(tab.get(), 0));
    // A request that found the device gone may have started the tab's own
    // attempt: it counts as one of the three.
    QTRY_VERIFY_WITH_TIMEOUT(!tab->isTryPending(), kWait);
    QCoreApplication::processEvents();
    const int before = tab->tryConnectNum();
    QVERIFY(before <= 1);
    m_sim.clearRequests();
    QSignalSpy states(tab.get(), &ZandorilTab::rConnectState);
    QSignalSpy asks(tab.get(), &ZandorilTab::sg_deviceConnectFail);

    // One attempt at a time: a second call while one is under way does nothing.
    tab->tryConnect();
    tab->tryConnect();
    QVERIFY(tab->isTryPending());
    QTRY_COMPARE_WITH_TIMEOUT(states.size(), 1, kWait);
    QCOMPARE(states.last(), (QVariantList{-1, QStringLiteral("Connect fail"), true}));
    // An attempt may give up before it asks for a token (the library can see
    // the device gone first), never ask twice.
    QVERIFY(tokenRequests(0) <= 1);
    for (int attempt = before + 2; attempt <= 3; ++attempt) {
        // The state is reported before the attempt lets go: a call before that does nothing.
        QTRY_VERIFY_WITH_TIMEOUT(!tab->isTryPending(), kWait);
        tab->tryConnect();
        QTRY_COMPARE_WITH_TIMEOUT(states.size(), attempt - before, kWait);
    }
    QCOMPARE(tab->tryConnectNum(), 3);
    const int asked = tokenRequests(0);
    QVERIFY(asked <= 3);
    QCOMPARE(asks.size(), 0);

    // The fourth asks the user instead of trying; the next makes the first of a new series.
    tab->tryConnect();
    QCOMPARE(asks.size(), 1);
    QCOMPARE(tab->tryConnectNum(), 0);
    QVERIFY(!tab->isTryPending());
    QCOMPARE(tokenRequests(0), asked);
    QVERIFY(m_sim.setOnline(0, true));
    tab->tryConnect();
    QTRY_COMPARE_WITH_TIMEOUT(states.size(), 4 - before, kWait);
    QCOMPARE(states.last().at(0).toInt(), 1);
    QCOMPARE(tokenRequests(0), asked + 1);
    QCOMPARE(tab->tryConnectNum(), 0);
}

// ---- refusals and sign-outs ---------------------------------------------------

void TestDeviceSession::refusedConnectionOffersLocalLogin()
{
    std::unique_ptr<ZandorilTab> tab(new ZandorilTab());
    tab->setZr(m_sdk.get());
    QVariantMap unknown = deviceMap(0);
    unknown["deviceId"] = QStringLiteral("no-such-device");
    tab->setDeviceInfoMap(unknown);
    QSignalSpy states(tab.get(), &ZandorilTab::rConnectState);
    QSignalSpy refused(tab.get(), &ZandorilTab::rTokenLoginDeviceFaile);
    QSignalSpy loaded(tab.get(), &ZandorilTab::sg_cancelLading);
    tab->init();
    QTRY_COMPARE_WITH_TIMEOUT(refused.size(), 1, kWait);
    QCOMPARE(refused.first().at(0).toMap().value("deviceId").toString(), QStringLiteral("no-such-device"));
    QCOMPARE(loaded.size(), 1);
    QTest::qWait(50);
    QCOMPARE(states.size(), 0);
    QVERIFY(!tab->isTryPending());
    QCOMPARE(tab->netState(), int(ZandorilTab::NetOffline));
}

void TestDeviceSession::signedInElsewhereWhileConnecting()
{
    DeviceSimFixture::Fault fault;
    fault.path = kTokenPath;
    fault.hasCode = true;
    fault.code = 2605;
    fault.info = QStringLiteral("signed in on another computer");
    QVERIFY(m_sim.scriptFault(fault));
    auto tab = openTab(0);
    QSignalSpy states(tab.get(), &ZandorilTab::rConnectState);
    QSignalSpy logouts(tab.get(), &ZandorilTab::rLogoutChange);
    tab->init();
    QTRY_COMPARE_WITH_TIMEOUT(states.size(), 1, kWait);
    QCOMPARE(states.first(), (QVariantList{-1, QString(), false}));
    QTRY_COMPARE_WITH_TIMEOUT(logouts.size(), 1, kWait);
    QCOMPARE(logouts.first(), (QVariantList{2605, QStringLiteral("Your account is logged in somewhere else")}));
    QVERIFY(!tab->isDwonRun());
}

void TestDeviceSession::logoutMessages_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("shown");
    QTest::newRow("signed in elsewhere") << -1001 << "Your account is logged in somewhere else";
    QTest::newRow("library: same") << 2605 << "Your account is logged in somewhere else";
    QTest::newRow("signed out: its own words") << -1000 << "session ended";
}

void TestDeviceSession::logoutMessages()
{
    QFETCH(int, code);
    QFETCH(QString, shown);
    ZandorilTab tab;
    QSignalSpy logouts(&tab, &ZandorilTab::rLogoutChange);
    tab.onLogoutChange(code, QStringLiteral("session ended"));
    QCOMPARE(logouts.size(), 1);
    QCOMPARE(logouts.first(), (QVariantList{code, shown}));
}

void TestDeviceSession::expiredTokenReconnects()
{
    auto tab = openTab(0);
    QVERIFY(connectTab(tab.get()));
    QTRY_COMPARE_WITH_TIMEOUT(tab->netState(), int(ZandorilTab::NetLocal), kWait);
    QSignalSpy states(tab.get(), &ZandorilTab::rConnectState);
    QSignalSpy expired(tab.get(), &ZandorilTab::rTokenExpire);
    QVERIFY(m_sim.expireTokens(0));
    m_sim.clearRequests();
    tab->getUsbState();
    // A cloud account is signed in: a new token is fetched instead of asking.
    QTRY_COMPARE_WITH_TIMEOUT(states.size(), 1, kWait);
    QCOMPARE(states.first(), (QVariantList{1, QStringLiteral("Connect Success"), true}));
    QCOMPARE(expired.size(), 0);
    QCOMPARE(tokenRequests(0), 1);
}

void TestDeviceSession::oneExpiryOneAnswer_data()
{
    QTest::addColumn<bool>("signedIn");
    QTest::newRow("signed in: one new token") << true;
    QTest::newRow("signed out: asked once") << false;
}

void TestDeviceSession::oneExpiryOneAnswer()
{
    QFETCH(bool, signedIn);
    auto tab = openTab(0);
    QSignalSpy plugs(tab.get(), &ZandorilTab::isUsbPlugChange);
    QueuedSpy details(tab->session()->user(), "rDeviceInfo2");
    QVERIFY(details.isValid());
    QVERIFY(connectTab(tab.get()));
    // The details and the poll asked on connecting have their answers.
    QTRY_VERIFY_WITH_TIMEOUT(plugs.size() >= 1 && details.size() >= 1, kWait);
    // A request sent with the current token is refused, but its answer is
    // held until another request has met the same expiry and been dealt with.
    DeviceSimFixture::Fault late = DeviceSimFixture::Fault::replyCode("getDeviceInfo2", ReplyCode::DeviceTokenExpired);
    late.holdName = QStringLiteral("late refusal");
    QVERIFY(m_sim.scriptFault(late));
    tab->getDeviceInfo();
    QTRY_COMPARE_WITH_TIMEOUT(m_sim.heldReplies(late.holdName), 1, kWait);

    if (!signedIn)
        m_sdk->userService()->clear();
    QSignalSpy states(tab.get(), &ZandorilTab::rConnectState);
    QSignalSpy expired(tab.get(), &ZandorilTab::rTokenExpire);
    QVERIFY(m_sim.expireTokens(0));
    m_sim.clearRequests();
    tab->getUsbState();
    if (signedIn)
        QTRY_COMPARE_WITH_TIMEOUT(states.size(), 1, kWait);
    else
        QTRY_COMPARE_WITH_TIMEOUT(expired.size(), 1, kWait);

    // The held refusal of the same token comes last. Its answer reaches the
    // tab after its expiry report, which must start nothing more.
    details.clear();
    QVERIFY(m_sim.releaseHeldReplies(late.holdName));
    const auto refused = [&details] {
        return std::any_of(details.cbegin(), details.cend(),
                           [](const QVariantList& call) { return call.at(1).toInt() != ReplyCode::Success; });
    };
    QTRY_VERIFY_WITH_TIMEOUT(refused(), kWait);
    QVERIFY(!tab->session()->isTryPending());
    QCOMPARE(states.size(), signedIn ? 1 : 0);
    QCOMPARE(expired.size(), signedIn ? 0 : 1);
    QCOMPARE(tokenRequests(0), signedIn ? 1 : 0);
}

void TestDeviceSession::localAccountSessionReconnectsWithItsOwnAccount()
{
    auto tab = openTab(0);
    QStringList order;
    connect(tab.get(), &ZandorilTab::rConnectState, this, [&order](int code) { order << QString("connect %1").arg(code); });
    connect(tab.get(), &ZandorilTab::rLoginDevice, this, [&order](int code) { order << QString("login %1").arg(code); });
    tab->loginDevice(QJSValue(), m_sim.localAccount(0), m_sim.localPassword(0));
    QTRY_COMPARE_WITH_TIMEOUT(order.size(), 2, kWait);
    QCOMPARE(order, (QStringList{"connect 1", "login 1"}));
    QVERIFY(tab->isLocalLogin());
    QCOMPARE(m_sim.requests(QString(), kLoginPath).size(), 1);

    // Without the cloud account, an expired token still brings the session
    // back, with the local account it was opened with.
    m_sdk->userService()->clear();
    QVERIFY(!m_sdk->userService()->is_login());
    QSignalSpy states(tab.get(), &ZandorilTab::rConnectState);
    QSignalSpy expired(tab.get(), &ZandorilTab::rTokenExpire);
    QVERIFY(m_sim.expireTokens(0));
    m_sim.clearRequests();
    tab->getUsbState();
    QTRY_COMPARE_WITH_TIMEOUT(states.size(), 1, kWait);
    QCOMPARE(states.first(), (QVariantList{1, QStringLiteral("Connect Success"), true}));
    QCOMPARE(expired.size(), 0);
    QCOMPARE(m_sim.requests(QString(), kLoginPath).size(), 1);
    QCOMPARE(tokenRequests(0), 0);
}

void TestDeviceSession::twoTabsHoldIndependentSessions()
{
    QVERIFY(m_sim.setLanReachable(1, false));
    auto first = openTab(0);
    auto second = openTab(1);
    QVERIFY(connectTab(first.get()));
    QVERIFY(connectTab(second.get()));
    QTRY_COMPARE_WITH_TIMEOUT(first->netState(), int(ZandorilTab::NetLocal), kWait);
    QTRY_COMPARE_WITH_TIMEOUT(second->netState(), int(ZandorilTab::NetRemote), kWait);
    QCOMPARE(first->title(), QStringLiteral("Device 0"));
    QCOMPARE(second->title(), QStringLiteral("Device 1"));
    QVERIFY(first->session()->networkSdk() != second->session()->networkSdk());
    QVERIFY(first->userService() != second->userService());

    // One device going away leaves the other tab as it was.
    QVERIFY(dropDevice(first.get(), 0));
    QCOMPARE(second->netState(), int(ZandorilTab::NetRemote));
    m_sim.clearRequests();
    second->getDeviceInfo();
    QTRY_VERIFY_WITH_TIMEOUT(!m_sim.requests("getDeviceInfo2").isEmpty(), kWait);
    const QJsonObject request = m_sim.requests("getDeviceInfo2").first().toObject();
    QCOMPARE(request.value("deviceId").toString(), m_sim.deviceId(1));
    QCOMPARE(request.value("role").toString(), QStringLiteral("relay"));
}

void TestDeviceSession::tabClosedWhileConnecting()
{
    DeviceSimFixture::Fault held;
    held.path = kTokenPath;
    held.holdName = QStringLiteral("connecting");
    QVERIFY(m_sim.scriptFault(held));
    bool answered = false;
    {
        auto tab = openTab(0);
        connect(tab.get(), &ZandorilTab::rConnectState, this, [&answered] { answered = true; });
        tab->init();
        QTRY_COMPARE_WITH_TIMEOUT(m_sim.heldReplies(held.holdName), 1, kWait);
    }
    // The connection job ended with the tab, unanswered: its end went nowhere.
    QVERIFY(TabSession::waitReleased(kWait));
    QCoreApplication::processEvents();
    QVERIFY(!answered);
    QVERIFY(m_sim.releaseHeldReplies(held.holdName));
    // The account service's own sessions are untouched.
    QVERIFY(m_sdk->userService()->isUserLogin());
}

// ---- what the pages read -------------------------------------------------------

void TestDeviceSession::uploadPermission_data()
{
    QTest::addColumn<int>("permission");
    QTest::addColumn<qint64>("limitGiB");
    QTest::addColumn<qint64>("used");
    QTest::addColumn<bool>("isUploadFile");
    QTest::addColumn<bool>("noUpload");
    QTest::addColumn<int>("alert"); // -1: none
    QTest::addColumn<bool>("hidden");
    const qint64 gib = qint64(1) << 30;
    QTest::newRow("no right, nothing of one's own") << 2 << qint64(0) << qint64(0) << false << true << 0 << true;
    QTest::newRow("no right, own uploads") << 2 << qint64(0) << qint64(0) << true << true << 0 << false;
    QTest::newRow("quota of 0: the permission text") << 1 << qint64(0) << qint64(5) << false << true << 0 << false;
    QTest::newRow("quota exactly used") << 1 << qint64(3) << 3 * gib << false << true << 3 << false;
    QTest::newRow("quota left") << 1 << qint64(3) << 3 * gib - 1 << false << false << -1 << false;
    QTest::newRow("no restriction") << 0 << qint64(0) << 9 * gib << false << false << -1 << false;
}

void TestDeviceSession::uploadPermission()
{
    QFETCH(int, permission);
    QFETCH(qint64, limitGiB);
    QFETCH(qint64, used);
    QFETCH(bool, isUploadFile);
    QFETCH(bool, noUpload);
    QFETCH(int, alert);
    QFETCH(bool, hidden);
    const QJsonObject fields{{"uploadPermission", permission},
                             {"limitCapacity", limitGiB},
                             {"userSize", used},
                             {"isUploadFile", isUploadFile}};
    QCOMPARE(m_sim.control("device/detail", {{"deviceId", m_sim.deviceId(0)}, {"fields", fields}}).value("code").toInt(),
             1);
    auto tab = openTab(0);
    QSignalSpy hides(tab.get(), &ZandorilTab::hiddenHomeChanged);
    // The account service answers on its pool's threads: recorded here, never
    // appended to there while this thread reads or frees the record.
    Recorder details(tab->userService(), &ZandorilUser::rDeviceInfo2);
    QVERIFY(connectTab(tab.get()));
    QTRY_VERIFY_WITH_TIMEOUT(details.size() >= 1, kWait);
    QTRY_COMPARE_WITH_TIMEOUT(tab->hiddenHome(), hidden, kWait);
    QCOMPARE(hides.size(), hidden ? 1 : 0);
    QCOMPARE(tab->noUploadPower(), noUpload);
    QSignalSpy alerts(tab.get(), &ZandorilTab::rNoUploadAlertTip);
    tab->showNoUploadAlertView();
    QCOMPARE(alerts.size(), alert < 0 ? 0 : 1);
    if (alert >= 0)
        QCOMPARE(alerts.first().at(0).toInt(), alert);

    // A second answer with the same figures changes nothing.
    tab->getDeviceInfo();
    QTRY_VERIFY_WITH_TIMEOUT(details.size() >= 2, kWait);
    QCoreApplication::processEvents();
    QCOMPARE(hides.size(), hidden ? 1 : 0);
}

void TestDeviceSession::deviceSizeFromTheDetails()
{
    const qint64 gib = qint64(1) << 30;
    const QJsonObject fields{{"capacity", 100 * gib}, {"userdCapacity", 60 * gib}, {"residualCapacity", 40 * gib}};
    QCOMPARE(m_sim.control("device/detail", {{"deviceId", m_sim.deviceId(0)}, {"fields", fields}}).value("code").toInt(),
             1);
    std::unique_ptr<ZandorilTab> tab(new ZandorilTab());
    tab->setZr(m_sdk.get());
    QSignalSpy sizes(tab.get(), &ZandorilTab::deviceSizeChanged);
    // Before any device data: the placeholder, without a notification.
    QJSValue size = tab->deviceSize();
    QCOMPARE(size.property("totalSize").toString(), QStringLiteral("--"));
    QCOMPARE(size.property("userSize").toString(), QStringLiteral("--"));
    QCOMPARE(size.property("pval").toNumber(), 0.0);
    QCOMPARE(size.property("pval2").toNumber(), 0.0);
    QCOMPARE(sizes.size(), 0);

    tab->setDeviceInfoMap(deviceMap(0));
    QVERIFY(connectTab(tab.get()));
    QTRY_COMPARE_WITH_TIMEOUT(tab->deviceSize().property("totalSize").toString(), Utils::fileSizeFormat(100 * gib),
                              kWait);
    size = tab->deviceSize();
    QCOMPARE(size.property("userSize").toString(), Utils::fileSizeFormat(60 * gib));
    QVERIFY(qAbs(size.property("pval").toNumber() - 0.6) < 1e-6); // the used share, as the text says
    QVERIFY(qAbs(size.property("pval2").toNumber() - 0.4) < 1e-6);
    QVERIFY(sizes.size() >= 2); // the reset on connecting, then the figures
}

void TestDeviceSession::firmwareFeatures_data()
{
    QTest::addColumn<int>("device"); // 0 a "JX2" device, 1 a "JX3" device
    QTest::addColumn<QString>("appCode");
    QTest::addColumn<bool>("groups");
    QTest::addColumn<bool>("extlink");
    QTest::newRow("JX2 before both") << 0 << "4064" << false << false;
    QTest::newRow("JX2 groups only") << 0 << "4065" << true << false;
    QTest::newRow("JX2 both") << 0 << "4069" << true << true;
    QTest::newRow("JX3 before both") << 1 << "5033" << false << false;
    QTest::newRow("JX3 groups only") << 1 << "5042" << true << false;
    QTest::newRow("JX3 both") << 1 << "5043" << true << true;
    QTest::newRow("version not a number") << 1 << "x" << false << false;
}

void TestDeviceSession::firmwareFeatures()
{
    QFETCH(int, device);
    QFETCH(QString, appCode);
    QFETCH(bool, groups);
    QFETCH(bool, extlink);
    auto tab = openTab(device, appCode);
    // Every flag is on until a connection decides the share-link one.
    QJSValue before = tab->menuType();
    QVERIFY(before.property("extlink").toBool());
    QVERIFY(tab->menuType().strictlyEquals(before));
    QCOMPARE(tab->hasGroup(), groups);
    QSignalSpy menus(tab.get(), &ZandorilTab::menuTypeChanged);
    // The figures the device answers with would replace the version: this
    // connection decides on the one the tab was opened with.
    DeviceSimFixture::Fault refuse = DeviceSimFixture::Fault::replyCode("getDeviceInfo2", 1007, -1);
    QVERIFY(m_sim.scriptFault(refuse));
    QVERIFY(connectTab(tab.get()));
    QCOMPARE(menus.size(), 1);
    const QJSValue after = tab->menuType();
    QCOMPARE(after.property("extlink").toBool(), extlink);
    for (const char* key : {"photo", "video", "audio", "doc", "tag", "collection", "safeBox", "recycle", "smartDown",
                            "samba", "usb"})
        QVERIFY2(after.property(key).toBool(), key);
}

void TestDeviceSession::externalStoragePoll()
{
    auto tab = openTab(0);
    QVERIFY(connectTab(tab.get()));
    QSignalSpy plugs(tab.get(), &ZandorilTab::isUsbPlugChange);
    QTRY_VERIFY_WITH_TIMEOUT(plugs.size() >= 1, kWait); // the poll made on connecting
    QVERIFY(!tab->isUsbPlug());

    QCOMPARE(m_sim.control("device/storage", {{"deviceId", m_sim.deviceId(0)}, {"kind", "usb"}, {"attached", true}})
                 .value("code").toInt(),
             1);
    plugs.clear();
    tab->getUsbState();
    QTRY_COMPARE_WITH_TIMEOUT(plugs.size(), 1, kWait);
    QVERIFY(tab->isUsbPlug());

    // One failed poll between good ones starts nothing; two in a row start an attempt.
    m_sim.clearRequests();
    QVERIFY(m_sim.scriptFault(DeviceSimFixture::Fault::replyCode("getExternalDevice2", 1007, 1)));
    tab->getUsbState();
    QTRY_COMPARE_WITH_TIMEOUT(plugs.size(), 2, kWait);
    QVERIFY(!tab->isUsbPlug());
    tab->getUsbState();
    QTRY_COMPARE_WITH_TIMEOUT(plugs.size(), 3, kWait);
    QVERIFY(tab->isUsbPlug());
    QVERIFY(m_sim.scriptFault(DeviceSimFixture::Fault::replyCode("getExternalDevice2", 1007, 2)));
    tab->getUsbState();
    QTRY_COMPARE_WITH_TIMEOUT(plugs.size(), 4, kWait);
    QCOMPARE(tokenRequests(0), 0);
    QSignalSpy states(tab.get(), &ZandorilTab::rConnectState);
    tab->getUsbState();
    QTRY_VERIFY_WITH_TIMEOUT(plugs.size() >= 5, kWait);
    QTRY_COMPARE_WITH_TIMEOUT(states.size(), 1, kWait);
    QCOMPARE(states.first().at(2).toBool(), true);
    QCOMPARE(tokenRequests(0), 1);
}

// ---- uploads ------------------------------------------------------------------

void TestDeviceSession::uploadHandOffSendsTheFiles()
{
    auto tab = openTab(0);
    QVERIFY(connectTab(tab.get()));
    QTemporaryDir local;
    QVERIFY(local.isValid());
    const QString name = QStringLiteral("handoff.txt");
    QFile file(local.filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("sent through the device tab ").repeated(100) + name.toUtf8());
    file.close();

    ZrFolderInfo root;
    root.serialNo = QStringLiteral("DISK-") + m_sim.deviceId(0);
    root.upPath = QStringLiteral("/");
    // The upload manager reports from its own thread: recorded here through a
    // queued connection, never appended to on that thread while read on this one.
    QueuedSpy toasts(tab.get(), "sg_notifyStatus");
    QVERIFY(toasts.isValid());
    tab->addUploadFiles(root.toJsonValue(), {QUrl::fromLocalFile(file.fileName())});
    QTRY_VERIFY_WITH_TIMEOUT(!toasts.isEmpty(), kWait);
    QCOMPARE(toasts.first().at(0).toInt(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(m_sim.deviceFileExists(0, name), kWait);
    QTRY_COMPARE_WITH_TIMEOUT(tab->upTaskNum(), 0, kWait);
}

QTEST_MAIN(TestDeviceSession)
#include "tst_devicesession.moc"

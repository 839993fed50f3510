// QR-code login and the signed-in user header against the test device server:
// the code text of a login address, the state loop from waiting to a signed-in
// user, codes that end, results of replaced codes, failed polls, and the
// header's user record with its profile refresh.
#include "accountsession.h"
#include "devicesimfixture.h"
#include "queuedspy.h"

#include "models/user/headmodel.h"
#include "models/user/usermodel.h"
#include "storages/zandoriluser.h"
#include "utils/memorycredentialstore.h"

#include <QtCore/QJsonArray>
#include <QtCore/QTemporaryDir>
#include <QtQml/QQmlEngine>
#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>

#include <memory>

namespace {

// Upper limit in milliseconds for one signal. The waits return as soon as it arrives, so the large
// value costs time only when something fails.
constexpr int kWait = 20000;
// Selects recorded requests and aims faults, so it must be the exact path the client polls. With a
// wrong one, the check in unusableAddress() that no poll went out would pass and prove nothing.
const char* const kStatePath = "/api/v2/oauth/v2.5/web/verifyCodeV2.json";

} // namespace

// Qt Test calls initTestCase() once and init()/cleanup() around each test and each data row. The
// server and the credential store are therefore shared by all tests, while session, user service
// and model are new each time. A test acts on the server through control() as the phone would,
// asks through the model, and checks the model's signals, the stored user and the requests the
// server recorded.
class TestQrLogin : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void codeTextOfAddress_data();
    void codeTextOfAddress();
    void stateOfCode_data();
    void stateOfCode();
    void scannedThenConfirmedSignsIn();
    void codesThatEnd_data();
    void codesThatEnd();
    void refreshDropsTheOldCodesAnswers();
    void failedPollIsRetried();
    void unusableAddress_data();
    void unusableAddress();

    void headWithoutDevice();
    void headFollowsDeviceAndProfile();
    void localLoginAsksNoProfile();

private:
    // A new code drawn by the model; its code text.
    QString newCode();
    // QCOMPARE returns from this helper only. A refused command marks the test as failed, but the
    // caller runs on.
    void control(const QString& name, const QJsonObject& body = {})
    {
        QCOMPARE(m_sim.control(name, body).value("code").toInt(), 1);
    }

    QTemporaryDir m_data;
    DeviceSimFixture m_sim;
    MemoryCredentialStore m_store;
    // Declared in the order they depend on each other: the user service gets the session's pointer
    // and the model gets the user's. Members are destroyed in reverse, which keeps the same rule
    // as cleanup().
    std::unique_ptr<AccountSession> m_session;
    std::unique_ptr<ZandorilUser> m_user;
    std::unique_ptr<UserModel> m_model;
};

void TestQrLogin::initTestCase()
{
    QVERIFY(m_data.isValid());
    // Set before the server starts and before a session exists, so code that reads it later finds
    // the temporary directory.
    qputenv("ZR_DATA_DIR", m_data.path().toUtf8());
    QVERIFY2(m_sim.start(), qPrintable(m_sim.errorString()));
    CredentialStore::setInstance(&m_store);
}

void TestQrLogin::cleanupTestCase()
{
    // The instance is a member of this object, so it is withdrawn before that member is destroyed.
    CredentialStore::setInstance(nullptr);
}

void TestQrLogin::init()
{
    // The server outlives each test. Leftover faults would hit the next one, and leftover requests
    // would spoil exact counts such as the three polls in scannedThenConfirmedSignsIn().
    QVERIFY(m_sim.clearFaults());
    QVERIFY(m_sim.clearRequests());
    m_session.reset(new AccountSession(m_sim));
    m_user.reset(new ZandorilUser(nullptr));
    QVERIFY(m_user->init(m_session.get()));
    m_model.reset(new UserModel());
    m_model->setUser(m_user.get());
}

void TestQrLogin::cleanup()
{
    // Reverse order of init(), so no object is left holding a pointer to one already deleted.
    m_model.reset();
    m_user.reset();
    m_session.reset();
}

QString TestQrLogin::newCode()
{
    // wait() needs an emission after it is called, so this relies on the answer coming through the
    // event loop. The signal carries the result code, a message and the image.
    QSignalSpy drawn(m_model.get(), &UserModel::rGetAppLoginQRCode);
    m_model->getAppLoginQRCode();
    // The order matters: first() may be read only once wait() has succeeded. A timeout, a code
    // other than 1 or a null image all end in an empty string, which callers must check.
    if (!drawn.wait(kWait) || drawn.first().at(0).toInt() != 1)
        return QString();
    if (drawn.first().at(2).value<QImage>().isNull())
        return QString();
    // The text is taken from the server's record of the last code it issued, so the image need not
    // be decoded.
    return m_sim.control("qr/last").value("data").toObject().value("code").toString();
}

void TestQrLogin::codeTextOfAddress_data()
{
    // The code text is the piece between the first and the second "=". "a==b" splits into "a", ""
    // and "b", so its answer is the empty middle piece and not "b".
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("code");
    QTest::newRow("one =") << "zandoril://qrlogin?code=ab12" << "ab12";
    QTest::newRow("second = ends it") << "zandoril://qrlogin?code=ab12&x=y" << "ab12&x";
    QTest::newRow("empty piece kept") << "a==b" << "";
    QTest::newRow("no =") << "zandoril://qrlogin" << "";
}

void TestQrLogin::codeTextOfAddress()
{
    QFETCH(QString, url);
    QFETCH(QString, code);
    QCOMPARE(UserModel::codeTextOf(url), code);
}

void TestQrLogin::stateOfCode_data()
{
    // Error is the catch-all: a code still waiting (5030) and a request without an answer (-1)
    // both land there, and both mean that the page may ask again.
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("state");
    QTest::newRow("scanned") << -1027 << int(UserModel::WaitConfirm);
    QTest::newRow("invalid") << -1007 << int(UserModel::Invalid);
    QTest::newRow("cancelled") << -1028 << int(UserModel::UserCancel);
    QTest::newRow("confirmed") << 1 << int(UserModel::Confirmed);
    QTest::newRow("waiting") << 5030 << int(UserModel::Error);
    QTest::newRow("not answered") << -1 << int(UserModel::Error);
}

void TestQrLogin::stateOfCode()
{
    QFETCH(int, code);
    QFETCH(int, state);
    QCOMPARE(int(UserModel::stateOf(code)), state);
}

void TestQrLogin::scannedThenConfirmedSignsIn()
{
    const QString code = newCode();
    QVERIFY(!code.isEmpty());
    QSignalSpy states(m_model.get(), &UserModel::rGetAppLoginState);
    QSignalSpy login(m_model.get(), &UserModel::rAccountLogin);

    m_model->getAppLoginState();
    QVERIFY(states.wait(kWait));
    QCOMPARE(states.last().at(2).toInt(), int(UserModel::Error)); // not scanned yet: ask again

    control("qr/scan");
    m_model->getAppLoginState();
    QVERIFY(states.wait(kWait));
    QCOMPARE(states.last().at(2).toInt(), int(UserModel::WaitConfirm));

    control("qr/confirm");
    m_model->getAppLoginState();
    QVERIFY(login.wait(kWait));
    QCOMPARE(login.first().at(0).toInt(), 1);
    // Still the two states from before: a confirmed poll is reported through rAccountLogin and
    // adds no rGetAppLoginState.
    QCOMPARE(states.size(), 2);

    // Only the requests after the scan say so.
    const QJsonArray polls = m_sim.requests(QString(), kStatePath);
    QCOMPARE(polls.size(), 3);
    QCOMPARE(polls.at(0).toObject().value("query").toString(), "code=" + code);
    // The second poll is the one that learns of the scan, so the flag is expected from the third
    // on.
    QCOMPARE(polls.at(2).toObject().value("query").toString(), "code=" + code + "&clientHasScan=true");

    // The reply's user is signed in with the session cookie the reply carried.
    const UserInfo user = m_user->getCurrentUserInfo();
    QCOMPARE(user.accessId, m_sim.accessId());
    QVERIFY(!user.cookie.isEmpty());
    // A stored cookie alone does not show that it works. A device list answered with 1 does.
    QueuedSpy devices(m_user.get(), "rGetDeviceList");
    m_user->getDeviceList(1);
    QVERIFY(devices.wait(kWait));
    QCOMPARE(devices.first().at(1).toInt(), 1);

    // A new code starts unscanned.
    const QString next = newCode();
    QVERIFY(!next.isEmpty() && next != code);
    m_model->getAppLoginState();
    QVERIFY(states.wait(kWait));
    QCOMPARE(m_sim.requests(QString(), kStatePath).last().toObject().value("query").toString(), "code=" + next);
}

void TestQrLogin::codesThatEnd_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("state");
    QTest::newRow("expired") << "qr/expire" << int(UserModel::Invalid);
    QTest::newRow("cancelled on the phone") << "qr/cancel" << int(UserModel::UserCancel);
}

void TestQrLogin::codesThatEnd()
{
    QFETCH(QString, control);
    QFETCH(int, state);
    QVERIFY(!newCode().isEmpty());
    // The fetched column hides the helper of the same name, hence the explicit this.
    this->control(control);
    QSignalSpy states(m_model.get(), &UserModel::rGetAppLoginState);
    QSignalSpy login(m_model.get(), &UserModel::rAccountLogin);
    m_model->getAppLoginState();
    QVERIFY(states.wait(kWait));
    QCOMPARE(states.first().at(2).toInt(), state);
    QVERIFY(login.isEmpty());
    QVERIFY(m_user->getCurrentUserInfo().accessId.isEmpty());
}

void TestQrLogin::refreshDropsTheOldCodesAnswers()
{
    const QString old = newCode();
    QVERIFY(!old.isEmpty());
    // Gives the old code an answer that would be visible: if it got through, the model would
    // report UserCancel.
    control("qr/cancel");
    DeviceSimFixture::Fault slow;
    slow.path = kStatePath;
    // Long enough for the new code to be drawn first. The fault is tied to the state path, so
    // drawing the code is not slowed.
    slow.delayMs = 1500;
    QVERIFY(m_sim.scriptFault(slow));
    QSignalSpy states(m_model.get(), &UserModel::rGetAppLoginState);
    QueuedSpy serviceStates(m_user.get(), "rGetAppLoginState");
    m_model->getAppLoginState();
    const QString fresh = newCode(); // drawn while the old code's answer is on its way
    QVERIFY(!fresh.isEmpty() && fresh != old);
    // Waiting for the service's own signal proves that the late answer did arrive. Without it, the
    // empty check below could pass simply because nothing had come yet.
    QTRY_COMPARE_WITH_TIMEOUT(serviceStates.size(), 1, kWait);
    QCoreApplication::processEvents();
    QVERIFY(states.isEmpty()); // the cancelled old code changes nothing

    m_model->getAppLoginState();
    QVERIFY(states.wait(kWait));
    QCOMPARE(states.size(), 1);
    QVERIFY(states.first().at(1).toString().startsWith(fresh));
    QCOMPARE(states.first().at(2).toInt(), int(UserModel::Error));
}

void TestQrLogin::failedPollIsRetried()
{
    const QString code = newCode();
    QVERIFY(!code.isEmpty());
    DeviceSimFixture::Fault drop;
    drop.path = kStatePath;
    drop.drop = true;
    drop.count = 2; // the transport may send a dropped request once more
    QVERIFY(m_sim.scriptFault(drop));
    QSignalSpy states(m_model.get(), &UserModel::rGetAppLoginState);
    m_model->getAppLoginState();
    QVERIFY(states.wait(kWait));
    // Not an end: the page asks again after its pause.
    QCOMPARE(states.first().at(0).toInt(), -1);
    QCOMPARE(states.first().at(2).toInt(), int(UserModel::Error));
    // If the transport did not resend, one of the two drops is still pending and would hit the
    // next poll.
    QVERIFY(m_sim.clearFaults());
    control("qr/scan");
    m_model->getAppLoginState();
    QVERIFY(states.wait(kWait));
    QCOMPARE(states.last().at(2).toInt(), int(UserModel::WaitConfirm));
}

void TestQrLogin::unusableAddress_data()
{
    // A refusal keeps the server's own code, here 5040. An address the client cannot use, or no
    // answer at all, gives -1.
    QTest::addColumn<QJsonObject>("fault");
    QTest::addColumn<int>("code");
    QTest::newRow("refused") << QJsonObject{{"code", 5040}, {"info", "busy"}} << 5040;
    QTest::newRow("no code text") << QJsonObject{{"code", 1}, {"data", QJsonObject{{"code", "zandoril://qrlogin"}}}}
                                  << -1;
    // The code text would be "a#b&c". Put into "code=..." it would start a fragment or a second
    // parameter, so it must be rejected, not sent.
    QTest::newRow("code text that extends the query")
        << QJsonObject{{"code", 1}, {"data", QJsonObject{{"code", "zandoril://qrlogin?code=a#b&c"}}}} << -1;
    QTest::newRow("not answered") << QJsonObject{{"drop", true}, {"count", 2}} << -1;
}

void TestQrLogin::unusableAddress()
{
    QFETCH(QJsonObject, fault);
    QFETCH(int, code);
    fault.insert("path", "/api/v2/oauth/v2.5/web/getCode.json");
    QCOMPARE(m_sim.control("fault", fault).value("code").toInt(), 1);
    QSignalSpy drawn(m_model.get(), &UserModel::rGetAppLoginQRCode);
    QSignalSpy states(m_model.get(), &UserModel::rGetAppLoginState);
    m_model->getAppLoginQRCode();
    QVERIFY(drawn.wait(kWait));
    QCOMPARE(drawn.first().at(0).toInt(), code);
    QVERIFY(!drawn.first().at(1).toString().isEmpty());
    QVERIFY(drawn.first().at(2).value<QImage>().isNull());
    // Nothing to ask about: no state request goes out.
    m_model->getAppLoginState();
    // That nothing happens can only be shown by waiting: a request sent by mistake gets 200 ms to
    // reach the server's record.
    QTest::qWait(200);
    QVERIFY(states.isEmpty());
    QVERIFY(m_sim.requests(QString(), kStatePath).isEmpty());
}

void TestQrLogin::headWithoutDevice()
{
    QQmlEngine engine;
    HeadModel head;
    // An object created in C++ has no QML context. Setting one links it to the engine, which
    // userInfo() may need to build its QJSValue.
    QQmlEngine::setContextForObject(&head, engine.rootContext());
    UserInfo user;
    user.accessId = "someone";
    user.wxUserName = "Someone";
    user.wxAvatar = "https://pictures.test/a.png";
    m_user->setUserInfo(user);
    head.setUser(m_user.get());
    const QJSValue info = head.userInfo();
    // Without a device the record still has its keys: -1 as type, an empty name and "--" as size,
    // next to the real user's name and picture.
    QCOMPARE(info.property("deviceType").toInt(), -1);
    QCOMPARE(info.property("deviceName").toString(), QString());
    QCOMPARE(info.property("headImg").toString(), user.wxAvatar);
    QCOMPARE(info.property("userName").toString(), user.wxUserName);
    QCOMPARE(info.property("userSize").toString(), QStringLiteral("--"));
    QCOMPARE(info.property("hasSetDevice").toBool(), false);
}

void TestQrLogin::headFollowsDeviceAndProfile()
{
    QVERIFY(!newCode().isEmpty());
    control("qr/confirm");
    QSignalSpy login(m_model.get(), &UserModel::rAccountLogin);
    m_model->getAppLoginState();
    QVERIFY(login.wait(kWait));
    const UserInfo before = m_user->getCurrentUserInfo();

    QQmlEngine engine;
    HeadModel head;
    QQmlEngine::setContextForObject(&head, engine.rootContext());
    head.setUser(m_user.get());
    QSignalSpy changed(&head, &HeadModel::userInfoChanged);

    DeviceInfo device;
    device.deviceSN = m_sim.deviceSn(0);
    device.deviceOwnerName = "Living room";
    m_user->setDeviceInfo(device);
    QTRY_VERIFY(!changed.isEmpty());
    QCOMPARE(head.userInfo().property("deviceType").toInt(), m_user->getCurrentDeviceType());
    // Guards the comparison above, which would also hold if both sides were 0 or -1.
    QVERIFY(head.userInfo().property("deviceType").toInt() > 0);
    QCOMPARE(head.userInfo().property("deviceName").toString(), device.deviceOwnerName);
    QCOMPARE(head.userInfo().property("hasSetDevice").toBool(), true);

    control("account/profile", {{"nickName", "Renamed"}, {"avatar", "https://pictures.test/b.png"}});
    changed.clear();
    head.getUserInfo();
    QVERIFY(changed.wait(kWait));
    QCOMPARE(head.userInfo().property("userName").toString(), QStringLiteral("Renamed"));
    QCOMPARE(head.userInfo().property("headImg").toString(), QStringLiteral("https://pictures.test/b.png"));
    const UserInfo after = m_user->getCurrentUserInfo();
    QCOMPARE(after.accessId, before.accessId);
    QCOMPARE(after.cookie, before.cookie);
    // init() does not reset the profile on the shared server, so it is set again here. The client
    // still holds "Renamed", so the last check would also notice a failed refresh that took over
    // the server's new name.
    control("account/profile", {{"nickName", "Demo User"}, {"avatar", ""}});

    // A failed refresh leaves everything as it was.
    m_sim.scriptFault(DeviceSimFixture::Fault::replyCode("getUserInfo", 5050));
    QueuedSpy replies(m_user.get(), "rGetUserInfo");
    changed.clear();
    head.getUserInfo();
    QTRY_COMPARE_WITH_TIMEOUT(replies.size(), 1, kWait);
    QCOMPARE(changed.size(), 0);
    QCOMPARE(m_user->getCurrentUserInfo().wxUserName, QStringLiteral("Renamed"));
}

void TestQrLogin::localLoginAsksNoProfile()
{
    // Set before the head gets its user, so a request started by setUser() would be caught as
    // well.
    m_session->setLocalLogin(true);
    HeadModel head;
    head.setUser(m_user.get());
    head.getUserInfo();
    QTest::qWait(200);
    QVERIFY(m_sim.requests("getUserInfo").isEmpty());
}

QTEST_MAIN(TestQrLogin)
#include "tst_qrlogin.moc"

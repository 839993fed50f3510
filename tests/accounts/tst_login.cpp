// The login page's model against the test device server: account field and
// password hash forms, the verification steps it takes by itself, and the
// results it turns into page signals.
#include "accountsession.h"
#include "devicesimfixture.h"

#include "models/user/cconfig.h"
#include "models/user/usermodel.h"
#include "utils/secretmask.h"
#include "storages/zandoriluser.h"
#include "utils/memorycredentialstore.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QTemporaryDir>
#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>

#include <memory>

namespace {

// Upper limit in milliseconds for one wait. A wait ends as soon as its count is reached, so only a
// failing run takes this long.
constexpr int kWait = 20000;
// A marker for the data rows only; accountAndHashForms replaces it with
// CConfig::kPasswordPlaceholder when it calls the model.
const QString kPlaceholder = QStringLiteral("<placeholder>");

// Gives lower-case hex. The case matters to these tests: a row that expects the upper-case form
// adds toUpper() itself.
QString sha1(const QString& text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toLocal8Bit(), QCryptographicHash::Sha1).toHex());
}

// Whether the log masks value by itself, with no key before it.
bool held(const QString& value)
{
    // The whole line is compared, so a value masked only in part, or a mask that swallows its
    // neighbours, counts as not held.
    return SecretMask::line("a " + value + " b") == QLatin1String("a *** b");
}

// A recorded request keeps its body as JSON text inside a string, hence the second parse. A
// missing or malformed body gives an empty object, whose fields then read as empty strings and
// zeros.
QJsonObject bodyOf(const QJsonValue& request)
{
    return QJsonDocument::fromJson(request.toObject().value("body").toString().toUtf8()).object();
}

} // namespace

// The server fixture and the credential store last for the whole run, while session, user and
// model are rebuilt for every data row. Each of those three is handed a raw pointer to, or a
// reference from, the one before it, so they are made in that order and released in reverse.
class TestLogin : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void accountAndHashForms_data();
    void accountAndHashForms();
    void verifyType_data();
    void verifyType();
    void unknownComputerAsksForAToken();
    void bindCodeGoesByPhoneOrMail_data();
    void bindCodeGoesByPhoneOrMail();
    void captchaCheckResults_data();
    void captchaCheckResults();
    void freeDownloadPath();

private:
    // Compares the spy's total, not the signals since the last call: a second result on the same
    // spy is awaited with n = 2.
    void waitFor(QSignalSpy& spy, int n = 1) { QTRY_COMPARE_WITH_TIMEOUT(spy.size(), n, kWait); }

    QTemporaryDir m_data;
    DeviceSimFixture m_sim;
    MemoryCredentialStore m_store;
    std::unique_ptr<AccountSession> m_session;
    std::unique_ptr<ZandorilUser> m_user;
    std::unique_ptr<UserModel> m_model;
};

void TestLogin::initTestCase()
{
    QVERIFY(m_data.isValid());
    // Set before init() makes the first CConfig and client objects, so that whatever reads the
    // variable finds the temporary directory.
    qputenv("ZR_DATA_DIR", m_data.path().toUtf8());
    QVERIFY2(m_sim.start(), qPrintable(m_sim.errorString()));
    // Only the address of the member is passed on, so cleanupTestCase takes it back before the
    // store is destroyed.
    CredentialStore::setInstance(&m_store);
}

void TestLogin::cleanupTestCase()
{
    CredentialStore::setInstance(nullptr);
}

// Runs before every data row. The tests count requests and pick them by index from the start of
// the server's record, which works only because the record is emptied here.
void TestLogin::init()
{
    QVERIFY(m_sim.clearFaults());
    QVERIFY(m_sim.clearRequests());
    // With the captcha on, a token request is answered with a picture first;
    // bindCodeGoesByPhoneOrMail resets the account again to turn it off.
    QCOMPARE(m_sim.control("account/reset", {{"captcha", true}}).value("code").toInt(), 1);
    // Forgets the account an earlier row remembered. It must come before the new UserModel, which
    // would otherwise start with the password placeholder filled in.
    CConfig().saveAccount(QString(), QString());
    m_session.reset(new AccountSession(m_sim));
    m_user.reset(new ZandorilUser(nullptr));
    QVERIFY(m_user->init(m_session.get()));
    m_model.reset(new UserModel());
    m_model->setUser(m_user.get());
}

void TestLogin::cleanup()
{
    m_model.reset();
    m_user.reset();
    m_session.reset();
}

// The rows fix two rules. An address with @ goes in the email field, and a number or a plain word
// such as "alice" goes in phone. A typed password is sent as upper-case hex, a remembered one left
// untouched as lower-case hex.
void TestLogin::accountAndHashForms_data()
{
    QTest::addColumn<QString>("account");
    QTest::addColumn<QString>("remembered"); // password remembered by an earlier login
    QTest::addColumn<QString>("typed");      // kPlaceholder: the field left as it was
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("hash");

    QTest::newRow("mobile number, typed") << "13800000001" << "" << "secret" << "phone" << sha1("secret").toUpper();
    QTest::newRow("e-mail, typed") << "demo@zandoril.test" << "" << "secret" << "email" << sha1("secret").toUpper();
    QTest::newRow("plain word, typed") << "alice" << "" << "secret" << "phone" << sha1("secret").toUpper();
    QTest::newRow("remembered, left as it was") << "13800000001" << "secret" << kPlaceholder << "phone"
                                                << sha1("secret");
    // Typing anything else overrides the remembered password: the hash is that of "other", in the
    // typed form.
    QTest::newRow("remembered, another typed") << "demo@zandoril.test" << "secret" << "other" << "email"
                                               << sha1("other").toUpper();
    // With nothing remembered the placeholder has no special meaning and is hashed like any other
    // typed text.
    QTest::newRow("placeholder typed, nothing remembered")
        << "13800000001" << "" << kPlaceholder << "phone" << sha1(CConfig::kPasswordPlaceholder).toUpper();
}

void TestLogin::accountAndHashForms()
{
    QFETCH(QString, account);
    QFETCH(QString, remembered);
    QFETCH(QString, typed);
    QFETCH(QString, field);
    QFETCH(QString, hash);
    if (!remembered.isEmpty()) {
        CConfig().saveAccount(account, remembered);
        // The page of the next start reads what was remembered.
        m_model.reset(new UserModel());
        m_model->setUser(m_user.get());
        // The spy is attached after setUser(), so this relies on the remembered account being read
        // later, from the event loop.
        QSignalSpy read(m_model.get(), &UserModel::accountChanged);
        QVERIFY(read.wait());
    }
    // The page gets the placeholder, never the remembered password itself.
    QCOMPARE(m_model->password(), remembered.isEmpty() ? QString() : CConfig::kPasswordPlaceholder);
    QSignalSpy results(m_model.get(), &UserModel::rAccountLogin);
    m_model->accountLogin(account, typed == kPlaceholder ? CConfig::kPasswordPlaceholder : typed);
    waitFor(results);
    const QJsonArray logins = m_sim.requests("login");
    QCOMPARE(logins.size(), 1);
    const QJsonObject body = bodyOf(logins.at(0));
    QCOMPARE(body.value(field).toString(), account);
    QVERIFY(!body.contains(field == "phone" ? "email" : "phone"));
    QCOMPARE(body.value("password").toString(), hash);
    QCOMPARE(body.value("deviceKey").toString(), m_session->deviceUUID());
    // Stays 1 for the e-mail rows too, unlike the vType of the bind requests, which follows the
    // kind of account.
    QCOMPARE(body.value("vType").toInt(), 1);
    QCOMPARE(body.value("osType").toInt(), 3);
    // None of these is the demo account's password: the service says so.
    QCOMPARE(results.at(0).at(0).toInt(), 5001);
}

// 1 needs exactly 11 digits with a fitting second digit: 139... and 199... pass, while 12912345678
// has the right length but gets 2. Everything else here, addresses and words included, is 2 as
// well.
void TestLogin::verifyType_data()
{
    QTest::addColumn<QString>("account");
    QTest::addColumn<int>("vType");
    QTest::newRow("11 digits, 13") << "13912345678" << 1;
    QTest::newRow("11 digits, 19") << "19912345678" << 1;
    QTest::newRow("11 digits, 12") << "12912345678" << 2;
    QTest::newRow("10 digits") << "1391234567" << 2;
    QTest::newRow("12 digits") << "139123456789" << 2;
    QTest::newRow("e-mail") << "a@b.cn" << 2;
    QTest::newRow("plain word") << "alice" << 2;
}

void TestLogin::verifyType()
{
    QFETCH(QString, account);
    QFETCH(int, vType);
    QCOMPARE(UserModel::verifyType(account), vType);
}

// The password is right, but after the reset in init() the account does not know this computer.
// The model must react to that refusal by requesting a token, and the captcha setting turns the
// answer into a picture.
void TestLogin::unknownComputerAsksForAToken()
{
    QSignalSpy results(m_model.get(), &UserModel::rAccountLogin);
    QSignalSpy pictures(m_model.get(), &UserModel::rAuthorizeImg);
    m_model->accountLogin(m_sim.demoPhone(), m_sim.demoPassword());
    waitFor(pictures);
    // 5014 reaches no page: the model asked for a token instead.
    QCOMPARE(results.size(), 0);
    const QJsonArray tokens = m_sim.requests("getAuthCodeToken");
    QCOMPARE(tokens.size(), 1);
    const QJsonObject token = bodyOf(tokens.at(0));
    QCOMPARE(token.value("account").toString(), m_sim.demoPhone());
    QCOMPARE(token.value("captchaType").toString(), QStringLiteral("BindUUID"));
    QCOMPARE(token.value("phoneUUID").toString(), m_session->deviceUUID());
    const QJsonObject captcha = m_sim.control("account/captcha").value("data").toObject();
    QCOMPARE(pictures.at(0).at(1).toString(), captcha.value("des").toString());
    QImage picture;
    // The first argument is the picture as Base64 text, the second its description. The 400 by 200
    // size is what captchaCheckResults sends back as pw and ph.
    QVERIFY(picture.loadFromData(QByteArray::fromBase64(pictures.at(0).at(0).toString().toLatin1())));
    QCOMPARE(picture.size(), QSize(400, 200));
}

void TestLogin::bindCodeGoesByPhoneOrMail_data()
{
    QTest::addColumn<bool>("byMail");
    QTest::newRow("mobile number: SMS") << false;
    QTest::newRow("e-mail address: mail") << true;
}

void TestLogin::bindCodeGoesByPhoneOrMail()
{
    QFETCH(bool, byMail);
    const QString account = byMail ? m_sim.demoEmail() : m_sim.demoPhone();
    QCOMPARE(m_sim.control("account/reset", {{"captcha", false}}).value("code").toInt(), 1);
    QSignalSpy tokens(m_model.get(), &UserModel::rAuthorizeToken);
    QSignalSpy sent(m_model.get(), &UserModel::rSendBindDeviceCode);
    // Watches from before the first login. That login's refusal is not passed on, so entry 0 is
    // the result of bindDeviceLogin.
    QSignalSpy results(m_model.get(), &UserModel::rAccountLogin);
    m_model->accountLogin(account, m_sim.demoPassword());
    waitFor(tokens); // no captcha asked: the token at once
    // Takes no arguments: the model must have kept the account and the token from the login, which
    // the request's value and codeToken confirm below.
    m_model->sendBindDeviceCode();
    waitFor(sent);
    QCOMPARE(sent.at(0).at(0).toInt(), 1);
    const QJsonObject request = bodyOf(m_sim.requests("sendBindDeviceCode").at(0));
    QCOMPARE(request.value("vType").toInt(), byMail ? 2 : 1);
    QCOMPARE(request.value("value").toString(), account);
    QCOMPARE(request.value("codeToken").toString(), tokens.at(0).at(0).toString());
    QCOMPARE(request.value("version").toString(), QStringLiteral("3.0"));

    // The server's control call supplies the code that a user would read in the SMS or mail.
    const QString bindCode = m_sim.control("account/bindcode").value("data").toObject().value("code").toString();
    m_model->bindDeviceLogin(bindCode);
    waitFor(results);
    QCOMPARE(results.at(0).at(0).toInt(), 1);
    const UserInfo user = m_user->getCurrentUserInfo();
    QCOMPARE(user.accessId, m_sim.accessId());
    // The phone number is filled in even when the sign-in used the e-mail address.
    QCOMPARE(user.phone, m_sim.demoPhone());
    // The cookie is the transport's, with the test service set's prefix.
    QVERIFY(user.cookie.startsWith("nzqt.sid=s%3A"));
    QVERIFY(m_user->isUserLogin());
    // What the sign-in took and got is known to the log by its value.
    for (const QString& value : {m_sim.demoPassword(), sha1(m_sim.demoPassword()).toUpper(), tokens.at(0).at(0).toString(),
                                 bindCode, user.cookie, user.cookie.section('=', 1)})
        QVERIFY2(held(value), qPrintable(value));
    const QJsonObject bind = bodyOf(m_sim.requests("bindDeviceLogin").at(0));
    QCOMPARE(bind.value("vType").toInt(), byMail ? 2 : 1);
    QCOMPARE(bind.value("osType").toInt(), 3);
    QCOMPARE(bind.value("deviceType").toInt(), 3);
    // This computer is known now: the next login is one request.
    m_sim.clearRequests();
    m_model->accountLogin(account, m_sim.demoPassword());
    // The spy still holds the bind result, so the second login brings the total to 2.
    waitFor(results, 2);
    QCOMPARE(results.at(1).at(0).toInt(), 1);
    QCOMPARE(m_sim.requests("getAuthCodeToken").size(), 0);
    // Signed out, the session's cookie stays known to the log: a late line may still carry it.
    const QString cookie = m_user->getCurrentUserInfo().cookie;
    m_user->clear();
    QVERIFY(held(cookie));
    // Everything after the first "=" is checked as well, since the cookie's value may be logged
    // without its name.
    QVERIFY(held(cookie.section('=', 1)));
}

void TestLogin::captchaCheckResults_data()
{
    QTest::addColumn<int>("scripted"); // reply code of the check, 0: the server's own
    QTest::addColumn<bool>("rightClicks");
    QTest::addColumn<bool>("token");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");

    QTest::newRow("right clicks") << 0 << true << true << 1 << "";
    QTest::newRow("wrong clicks") << 0 << false << false << 5006 << "Verification code error";
    // A success code alone is not enough: without a token the model reports a failure, carrying
    // code 1 and the server's message.
    QTest::newRow("success without a token") << 1 << true << false << 1 << "no token today";
    QTest::newRow("other refusal") << 5100 << true << false << 5100 << "no token today";
}

void TestLogin::captchaCheckResults()
{
    QFETCH(int, scripted);
    QFETCH(bool, rightClicks);
    QFETCH(bool, token);
    QFETCH(int, code);
    QFETCH(QString, message);
    QSignalSpy pictures(m_model.get(), &UserModel::rAuthorizeImg);
    QSignalSpy tokens(m_model.get(), &UserModel::rAuthorizeToken);
    QSignalSpy failures(m_model.get(), &UserModel::rAuthCodeTokenFail);
    m_model->accountLogin(m_sim.demoPhone(), m_sim.demoPassword());
    waitFor(pictures);
    QJsonArray points = m_sim.control("account/captcha").value("data").toObject().value("points").toArray();
    // Swapping the first two points keeps the places right and makes only the click order wrong.
    if (!rightClicks)
        points = QJsonArray{points.at(1), points.at(0), points.at(2)};
    // Scripted only after the picture has arrived, because the picture came from getAuthCodeToken
    // too and an earlier fault would have hit that request.
    if (scripted)
        QVERIFY(m_sim.scriptFault(DeviceSimFixture::Fault::replyCode("getAuthCodeToken", scripted, 1, message)));
    const QJsonObject answer{{"pPoint", points}, {"pw", 400}, {"ph", 200}};
    m_model->checkLoginImgDotVerify(QString::fromUtf8(QJsonDocument(answer).toJson(QJsonDocument::Compact)));
    // Either signal ends the wait, so an unexpected outcome shows at once in the next comparison
    // instead of as a timeout.
    QTRY_COMPARE_WITH_TIMEOUT(tokens.size() + failures.size(), 1, kWait);
    QCOMPARE(tokens.size(), token ? 1 : 0);
    if (!token)
        QCOMPARE(failures.at(0), (QVariantList{code, message}));
    // The answer never travels in the clear.
    const QJsonObject check = bodyOf(m_sim.requests("getAuthCodeToken").last());
    // The check is the last getAuthCodeToken request, as the first one fetched the picture.
    QVERIFY(!check.value("codeParam").toString().isEmpty());
    QVERIFY(!check.value("codeParam").toString().contains("pPoint"));
    QCOMPARE(check.value("codeType").toInt(), 1);
    // The answer and the Base64 text it went as are known to the log.
    QVERIFY(held(QString::fromUtf8(QJsonDocument(answer).toJson(QJsonDocument::Compact))));
    QVERIFY(held(check.value("codeParam").toString()));
}

void TestLogin::freeDownloadPath()
{
    QTemporaryDir dir;
    // Opening for writing creates the empty file; the temporary object closes it again at once.
    QFile(dir.filePath("a.tar.gz")).open(QIODevice::WriteOnly);
    QFile(dir.filePath("a(1).gz")).open(QIODevice::WriteOnly);
    QString path;
    QVERIFY(UserModel::getNewDwonFile(dir.path(), "b.txt", path, 0));
    QCOMPARE(path, dir.filePath("b.txt"));
    // The number goes between the part before the first dot and the last suffix, so "tar" is
    // dropped. a.tar.gz and a(1).gz are taken, which leaves a(2).gz.
    QVERIFY(UserModel::getNewDwonFile(dir.path(), "a.tar.gz", path, 0));
    QCOMPARE(path, dir.filePath("a(2).gz"));
    // A start number above 0 is used even though "noext" itself is free, and without a suffix no
    // dot is added.
    QVERIFY(UserModel::getNewDwonFile(dir.path(), "noext", path, 3));
    QCOMPARE(path, dir.filePath("noext(3)"));
}

// No window is opened and QImage needs no GUI application, so the test runs without a display.
QTEST_GUILESS_MAIN(TestLogin)
#include "tst_login.moc"

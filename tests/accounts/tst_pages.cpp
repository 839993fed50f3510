// The login page and the device grid in the real main window under Xvfb,
// against the test device server: the whole cloud login chain typed and
// clicked (captcha, bind code), a wrong captcha, the remembered account, a
// forced sign-out, and opening a device from the grid. Screenshots of the
// login page, the captcha, the bind code and the device grid go to
// $ZR_TEST_ARTIFACTS.
#include "clientwindow.h"
#include "devicesimfixture.h"
#include "pagehost.h"

#include "models/user/cconfig.h"
#include "models/user/devicelistmodel.h"
#include "storages/dbhelp.h"
#include "storages/zandorilsdk.h"
#include "storages/zandoriluser.h"
#include "utils/memorycredentialstore.h"
#include "utils/utils.h"
#include "zrresources.h"

#include <QtCore/QPointer>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QLoggingCategory>
#include <QtCore/QMutex>
#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTranslator>
#include <QtQml/QQmlApplicationEngine>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlContext>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QtTest>

#include <functional>
#include <memory>
#include <utility>

namespace {

constexpr int kWait = 20000;

// Every line the client logs while it lives, debug lines included, from any thread.
class LogCapture {
public:
    LogCapture()
    {
        s_self = this;
        QLoggingCategory::setFilterRules(QStringLiteral("zandoril.*=true"));
        m_previous = qInstallMessageHandler(collect);
    }
    ~LogCapture()
    {
        qInstallMessageHandler(m_previous);
        QLoggingCategory::setFilterRules(QString());
        s_self = nullptr;
    }
    QString text() const
    {
        QMutexLocker lock(&m_mutex);
        return m_lines.join('\n');
    }

private:
    static void collect(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (LogCapture* self = s_self) {
            QMutexLocker lock(&self->m_mutex);
            self->m_lines << message;
        }
        Q_UNUSED(type);
        Q_UNUSED(context);
    }
    static inline LogCapture* s_self = nullptr;
    QtMessageHandler m_previous = nullptr;
    mutable QMutex m_mutex;
    QStringList m_lines;
};

// The client with the English catalogue, and what these tests do with its window.
class Client : public ClientWindow {
public:
    ~Client() { QCoreApplication::removeTranslator(&translator); }
    bool load()
    {
        if (!ClientWindow::load())
            return false;
        // The language of config.ini, as a user sees the pages.
        sdk->loadLanguage(&translator);
        return QTest::qWaitForWindowExposed(window);
    }
    QQuickItem* item(const char* name) const { return window->findChild<QQuickItem*>(QLatin1String(name)); }
    QString page() const
    {
        QObject* loaded = window->findChild<QObject*>("root_loader")->property("item").value<QObject*>();
        return loaded ? loaded->objectName() : QString();
    }
    bool shown(const char* name) const { return item(name) && item(name)->property("isShow").toBool(); }
    void click(QQuickItem* target, QPointF at = QPointF(-1, -1)) const
    {
        QVERIFY(target);
        if (at.x() < 0)
            at = QPointF(target->width() / 2, target->height() / 2);
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, target->mapToScene(at).toPoint());
    }
    void type(QQuickItem* field, const QString& text) const
    {
        QVERIFY(field);
        QMetaObject::invokeMethod(field, "forceActiveFocus");
        for (const QChar ch : text)
            QTest::keyClick(window, ch.toLatin1());
    }
    void shot(const QString& name) const { PageHost::shootWindow(window, name); }

    // Waits until an overlay has faded in, for its picture.
    bool opaque(const char* name) const
    {
        return QTest::qWaitFor([&] { return item(name)->opacity() == 1.0; }, kWait);
    }

    QTranslator translator;
};

// Items by name in the visual tree (view delegates have no object parent).
QList<QQuickItem*> visualItems(QQuickWindow* window, const QString& name)
{
    return PageHost::itemsNamed(window->contentItem(), name);
}

// A keychain whose service is still starting: reads are answered only when the
// test releases them. Reads that wait for their answer are counted.
class HeldCredentialStore : public MemoryCredentialStore {
public:
    Result read(const QString& key, QString& secret) override
    {
        ++waitingReads;
        return MemoryCredentialStore::read(key, secret);
    }
    void readAsync(const QString& key, QObject* context, ReadDone done) override
    {
        held.append([this, key, context = QPointer<QObject>(context), done] {
            QString secret;
            const Result result = MemoryCredentialStore::read(key, secret);
            if (context)
                done(result, secret);
        });
    }
    void release()
    {
        const QList<std::function<void()>> calls = std::exchange(held, {});
        for (const auto& call : calls)
            call();
    }
    // Writes wait for a prompt no one answers: they are never kept.
    bool write(const QString& key, const QString& secret) override
    {
        ++waitingWrites;
        return MemoryCredentialStore::write(key, secret);
    }
    void writeAsync(const QString&, const QString&, QObject*, WriteDone) override { ++heldWrites; }

    int waitingReads = 0;
    int waitingWrites = 0;
    int heldWrites = 0;
    QList<std::function<void()>> held;
};

// Installs a store for one test; the fixture's comes back after it.
struct StoreInstalled {
    StoreInstalled(CredentialStore* store, CredentialStore* after)
        : m_after(after)
    {
        CredentialStore::setInstance(store);
    }
    ~StoreInstalled() { CredentialStore::setInstance(m_after); }
    CredentialStore* m_after;
};

QString lowerSha1(const QString& text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toLocal8Bit(), QCryptographicHash::Sha1).toHex());
}

} // namespace

class TestPages : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void loginChainThroughThePage();
    void wrongCaptchaStartsAgain();
    void rememberedAccount_data();
    void rememberedAccount();
    void keychainAnswersAfterThePageShows_data();
    void keychainAnswersAfterThePageShows();
    void signInNeverWaitsOnTheKeychain();
    void keychainNoteOnlyWhenThePasswordCannotBeKept_data();
    void keychainNoteOnlyWhenThePasswordCannotBeKept();
    void forcedSignOutReturnsToTheLoginPage();
    void qrLoginThroughThePage();
    void endedCodeShowsTheRefreshOverlay();
    void localDeviceListOpensATab();
    void localLoginDialog();

private:
    QJsonObject lastLoginBody();
    void clickCaptcha(Client& c, const QJsonArray& points);
    void loginFrom(Client& c, bool typePassword);
    QString deviceKey() { return CConfig().deviceUUID(); }

    QTemporaryDir m_data;
    DeviceSimFixture m_sim;
    MemoryCredentialStore m_store;
};

void TestPages::initTestCase()
{
    zrInitResources();
    QVERIFY(m_data.isValid());
    DeviceSimFixture::Options options;
    options.devices = 2;
    QVERIFY2(m_sim.start(options), qPrintable(m_sim.errorString()));
    // One device on the LAN, one reached only through the relay.
    QVERIFY(m_sim.setLanReachable(1, false));
    pointClientAt(m_sim, m_data);
    QSettings ini(m_data.filePath("config.ini"), QSettings::IniFormat);
    ini.setValue("Environment/Lang", "en");
    ini.setValue("Environment/UdpBroadcastAddress", "127.0.0.1");
    ini.setValue("Environment/UdpLocalPort", 0);
    ini.setValue("Environment/UdpDevicePort", m_sim.udpPort());
    ini.sync();
    CredentialStore::setInstance(&m_store);
}

void TestPages::cleanupTestCase()
{
    CredentialStore::setInstance(nullptr);
}

void TestPages::init()
{
    QVERIFY(m_sim.clearFaults());
    QVERIFY(m_sim.clearRequests());
    QCOMPARE(m_sim.control("account/reset", {{"captcha", true}}).value("code").toInt(), 1);
    CConfig().saveAccount(QString(), QString());
    CConfig().setLoginMode(CConfig::LoginByQrCode);
}

QJsonObject TestPages::lastLoginBody()
{
    const QJsonArray logins = m_sim.requests("login");
    if (logins.isEmpty())
        return QJsonObject();
    return QJsonDocument::fromJson(logins.last().toObject().value("body").toString().toUtf8()).object();
}

void TestPages::clickCaptcha(Client& c, const QJsonArray& points)
{
    QQuickItem* area = c.item("captchaArea");
    QVERIFY(area);
    for (const QJsonValue& p : points)
        c.click(area, QPointF(p.toObject().value("x").toInt(), p.toObject().value("y").toInt()));
}

void TestPages::loginFrom(Client& c, bool typePassword)
{
    QTRY_COMPARE_WITH_TIMEOUT(c.page(), QStringLiteral("loginPage"), kWait);
    c.click(c.item("accountTab"));
    QTRY_VERIFY(c.item("loginButton")->isVisible());
    if (typePassword) {
        QMetaObject::invokeMethod(c.item("accountField"), "forceActiveFocus");
        c.item("accountField")->setProperty("text", QString());
        c.type(c.item("accountField"), m_sim.demoPhone());
        c.type(c.item("passwordField"), m_sim.demoPassword());
    }
    c.click(c.item("loginButton"));
}

void TestPages::loginChainThroughThePage()
{
    LogCapture log;
    Client c;
    QVERIFY(c.load());
    QCOMPARE(c.page(), QStringLiteral("loginPage"));
    // The QR-code panel comes first; its tab leads to the account panel.
    QVERIFY(c.item("appQrPanel")->isVisible());
    QVERIFY(!c.item("loginButton")->isVisible());
    c.click(c.item("accountTab"));
    QVERIFY(!c.item("loginButton")->isEnabled());
    QTRY_VERIFY(c.item("accountField")->hasActiveFocus());
    c.type(c.item("accountField"), m_sim.demoPhone());
    c.type(c.item("passwordField"), m_sim.demoPassword());
    QVERIFY(c.item("loginButton")->isEnabled());
    c.click(c.item("rememberBox"));
    QVERIFY(c.item("rememberBox")->property("checked").toBool());
    QVERIFY(!c.item("keychainNote")->isVisible());
    c.shot("accounts_login_page");

    // This computer is new to the account: no word to the user, a token request,
    // and the service's captcha.
    c.click(c.item("loginButton"));
    QTRY_VERIFY_WITH_TIMEOUT(c.shown("imgCodeView"), kWait);
    const QJsonObject login = lastLoginBody();
    QCOMPARE(login.value("phone").toString(), m_sim.demoPhone());
    QVERIFY(!login.contains("email"));
    QCOMPARE(login.value("password").toString(), lowerSha1(m_sim.demoPassword()).toUpper());
    QCOMPARE(login.value("deviceKey").toString(), deviceKey());
    const QJsonArray tokens = m_sim.requests("getAuthCodeToken");
    QCOMPARE(tokens.size(), 1);
    const QJsonObject token = QJsonDocument::fromJson(tokens.at(0).toObject().value("body").toString().toUtf8()).object();
    QCOMPARE(token.value("captchaType").toString(), QStringLiteral("BindUUID"));
    QCOMPARE(token.value("phoneUUID").toString(), deviceKey());
    const QJsonObject captcha = m_sim.control("account/captcha").value("data").toObject();
    QCOMPARE(c.item("captchaDes")->property("text").toString(), captcha.value("des").toString());
    QVERIFY(!c.item("captchaVerify")->isEnabled());

    // A second click on dot 1 takes it back; then the three shapes in order.
    const QJsonArray points = captcha.value("points").toArray();
    clickCaptcha(c, QJsonArray{points.at(0), points.at(0)});
    QCOMPARE(c.item("verifyImgView")->property("points").toList().size(), 0);
    clickCaptcha(c, points);
    QCOMPARE(c.item("verifyImgView")->property("points").toList().size(), 3);
    QVERIFY(c.item("captchaVerify")->isEnabled());
    QVERIFY(c.opaque("imgCodeView"));
    c.shot("accounts_captcha");
    c.click(c.item("captchaVerify"));

    // The token opens the bind-code dialog, which asks for one code at once.
    QTRY_VERIFY_WITH_TIMEOUT(c.shown("verifyCodeView"), kWait);
    QTRY_VERIFY(!c.shown("imgCodeView"));
    QTRY_COMPARE_WITH_TIMEOUT(m_sim.requests("sendBindDeviceCode").size(), 1, kWait);
    const QJsonObject bind = QJsonDocument::fromJson(
        m_sim.requests("sendBindDeviceCode").at(0).toObject().value("body").toString().toUtf8()).object();
    QCOMPARE(bind.value("vType").toInt(), 1); // a mobile number: by SMS
    QCOMPARE(bind.value("value").toString(), m_sim.demoPhone());
    QQuickItem* codeButton = c.item("codeButton");
    QVERIFY(!codeButton->isEnabled());
    QVERIFY(QStringList({"60s", "59s"}).contains(codeButton->property("text").toString()));
    QVERIFY(c.item("verifyCodeView")->property("countdown").value<QObject*>()->property("running").toBool());
    QCOMPARE(c.item("codeAccount")->property("text").toString(), m_sim.demoPhone());

    const QString code = m_sim.control("account/bindcode").value("data").toObject().value("code").toString();
    QVERIFY(!code.isEmpty());
    c.type(c.item("codeField"), code);
    QVERIFY(c.opaque("verifyCodeView"));
    c.shot("accounts_bind_code");

    // A wrong code leaves the dialog open with the service's message.
    c.item("codeField")->setProperty("text", QString());
    c.type(c.item("codeField"), "000000x");
    c.click(c.item("codeLogin"));
    QTRY_COMPARE_WITH_TIMEOUT(c.item("sg_toast")->property("text").toString(), QStringLiteral("wrong verification code"),
                              kWait);
    QVERIFY(c.shown("verifyCodeView"));
    QCOMPARE(c.page(), QStringLiteral("loginPage"));
    c.item("codeField")->setProperty("text", QString());
    c.type(c.item("codeField"), code);
    c.click(c.item("codeLogin"));
    QTRY_COMPARE_WITH_TIMEOUT(c.page(), QStringLiteral("mainLayout"), kWait);
    const QJsonObject bindLogin = QJsonDocument::fromJson(
        m_sim.requests("bindDeviceLogin").last().toObject().value("body").toString().toUtf8()).object();
    QCOMPARE(bindLogin.value("deviceName").toString(), QStringLiteral("PC-Mac-") + Utils::getMachineName());
    QCOMPARE(bindLogin.value("deviceKey").toString(), deviceKey());
    // Remembered: the account in the settings, the hash in the keychain.
    QCOMPARE(CConfig().account(), m_sim.demoPhone());
    QCOMPARE(CConfig().passwordFull(), lowerSha1(m_sim.demoPassword()));
    QVERIFY(!c.sdk->userService()->getCurrentUserInfo().cookie.isEmpty());

    // The grid: both devices, the LAN one on its LAN address, both online.
    auto* grid = c.window->findChild<QObject*>("deviceGrid");
    QVERIFY(grid);
    auto* model = grid->property("deviceModel").value<DeviceListModel*>();
    QVERIFY(model);
    QTRY_COMPARE_WITH_TIMEOUT(model->count(), 2, kWait);
    QTRY_COMPARE_WITH_TIMEOUT(m_sim.requests("isOnline").size(), 2, kWait);
    QTRY_VERIFY_WITH_TIMEOUT(model->rows().at(0).online && model->rows().at(1).online, kWait);
    QTRY_VERIFY_WITH_TIMEOUT(model->rows().at(0).udpOnline, kWait);
    QCOMPARE(model->rows().at(0).deviceId, m_sim.deviceId(0));
    QVERIFY(!model->rows().at(1).udpOnline);
    QTRY_VERIFY_WITH_TIMEOUT(!c.item("sg_toast")->property("show").toBool(), kWait);
    QTRY_COMPARE_WITH_TIMEOUT(visualItems(c.window, "deviceCell").size(), 2, kWait);
    c.shot("accounts_device_grid");

    // A double click opens the device in a tab of its own. (Regrouping resets
    // the model, which makes new cells: they are looked up right before use.)
    const QList<QQuickItem*> cells = visualItems(c.window, "deviceCell");
    QQuickItem* cell = cells.at(0)->property("name").toString() == model->rows().at(0).deviceOwnerName ? cells.at(0)
                                                                                                      : cells.at(1);
    const QPointF centre = cell->mapToScene(QPointF(cell->width() / 2, cell->height() / 2));
    QTest::mouseDClick(c.window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    QObject* bar = c.window->findChild<QObject*>("tabBar");
    QTRY_COMPARE_WITH_TIMEOUT(bar->property("count").toInt(), 2, kWait);
    QObject* current = bar->property("currentItem").value<QObject*>();
    QCOMPARE(current->property("deviceId").toString(), m_sim.deviceId(0));
    QObject* page = c.window->findChild<QObject*>("mainPage");
    QVERIFY(page);
    QCOMPARE(page->property("deviceInfo").toMap().value("deviceId").toString(), m_sim.deviceId(0));

    // No secret of the whole chain reached a log line.
    const QString logged = log.text();
    QVERIFY(!logged.isEmpty());
    const QString hash = lowerSha1(m_sim.demoPassword());
    const QString cookie = c.sdk->userService()->getCurrentUserInfo().cookie;
    for (const QString& secret : {m_sim.demoPassword(), hash, hash.toUpper(), deviceKey(), cookie, code})
        QVERIFY2(!logged.contains(secret), qPrintable(secret.left(3) + "... was logged"));
}

void TestPages::wrongCaptchaStartsAgain()
{
    Client c;
    QVERIFY(c.load());
    loginFrom(c, true);
    QTRY_VERIFY_WITH_TIMEOUT(c.shown("imgCodeView"), kWait);
    const QJsonArray points = m_sim.control("account/captcha").value("data").toObject().value("points").toArray();
    // Three clicks in the reverse order miss.
    clickCaptcha(c, QJsonArray{points.at(2), points.at(1), points.at(0)});
    c.click(c.item("captchaVerify"));
    QTRY_COMPARE_WITH_TIMEOUT(c.item("sg_toast")->property("text").toString(), QStringLiteral("Verification code error"),
                              kWait);
    // The login starts again by itself, with the same fields, and a new picture comes.
    QTRY_COMPARE_WITH_TIMEOUT(m_sim.requests("login").size(), 2, kWait);
    QTRY_COMPARE_WITH_TIMEOUT(m_sim.requests("getAuthCodeToken").size(), 3, kWait);
    QTRY_VERIFY_WITH_TIMEOUT(c.shown("imgCodeView"), kWait);
    // The old dialog stays shown while it fades out; the points clear when the new picture arrives.
    QTRY_COMPARE_WITH_TIMEOUT(c.item("verifyImgView")->property("points").toList().size(), 0, kWait);
    QCOMPARE(lastLoginBody().value("password").toString(), lowerSha1(m_sim.demoPassword()).toUpper());
    QCOMPARE(m_sim.requests("sendBindDeviceCode").size(), 0);
}

void TestPages::rememberedAccount_data()
{
    QTest::addColumn<bool>("keepRemembering");
    QTest::newRow("box left checked") << true;
    QTest::newRow("box unchecked") << false;
}

void TestPages::rememberedAccount()
{
    QFETCH(bool, keepRemembering);
    // A computer the account trusts, and an account remembered by an earlier run.
    QCOMPARE(m_sim.control("account/trust", {{"deviceKey", deviceKey()}}).value("code").toInt(), 1);
    CConfig().saveAccount(m_sim.demoPhone(), m_sim.demoPassword());
    {
        Client c;
        QVERIFY(c.load());
        // The password field offers the placeholder, never the secret.
        QCOMPARE(c.item("accountField")->property("text").toString(), m_sim.demoPhone());
        QTRY_COMPARE(c.item("passwordField")->property("text").toString(), CConfig::kPasswordPlaceholder);
        QVERIFY(c.item("rememberBox")->property("checked").toBool());
        c.click(c.item("accountTab"));
        if (!keepRemembering)
            c.click(c.item("rememberBox"));
        loginFrom(c, false);
        QTRY_COMPARE_WITH_TIMEOUT(c.page(), QStringLiteral("mainLayout"), kWait);
        // The remembered hash went out as it is kept: lower-case hex.
        QCOMPARE(lastLoginBody().value("password").toString(), lowerSha1(m_sim.demoPassword()));
    }
    QCOMPARE(CConfig().account(), keepRemembering ? m_sim.demoPhone() : QString());
    QCOMPARE(CConfig().passwordFull(), keepRemembering ? lowerSha1(m_sim.demoPassword()) : QString());
    Client next;
    QVERIFY(next.load());
    QTRY_COMPARE(next.item("passwordField")->property("text").toString(),
                 keepRemembering ? CConfig::kPasswordPlaceholder : QString());
    QCOMPARE(next.item("rememberBox")->property("checked").toBool(), keepRemembering);
    // The panel of the last sign-in comes first.
    QVERIFY(next.item("loginButton")->isVisible());
    QVERIFY(!next.item("appQrPanel")->isVisible());
}

void TestPages::keychainAnswersAfterThePageShows_data()
{
    QTest::addColumn<bool>("keychain");
    QTest::newRow("keychain answers late") << true;
    QTest::newRow("no keychain answers") << false;
}

void TestPages::keychainAnswersAfterThePageShows()
{
    QFETCH(bool, keychain);
    QCOMPARE(m_sim.control("account/trust", {{"deviceKey", deviceKey()}}).value("code").toInt(), 1);
    HeldCredentialStore store;
    StoreInstalled installed(&store, &m_store);
    CConfig().saveAccount(m_sim.demoPhone(), m_sim.demoPassword());
    store.setAvailable(keychain);
    Client c;
    QVERIFY(c.load());
    // Up and usable while the keychain has not answered: the account is there,
    // the password is not yet, and nothing waited for it.
    QCOMPARE(c.page(), QStringLiteral("loginPage"));
    QCOMPARE(c.item("accountField")->property("text").toString(), m_sim.demoPhone());
    QCOMPARE(c.item("passwordField")->property("text").toString(), QString());
    // Remembering was the user's last choice.
    QVERIFY(c.item("rememberBox")->property("checked").toBool());
    QCOMPARE(store.waitingReads, 0);
    QCOMPARE(store.held.size(), 1);

    store.release();
    if (!keychain) {
        // Nothing to fill, and the note says the password cannot be kept.
        QCOMPARE(c.item("passwordField")->property("text").toString(), QString());
        c.click(c.item("accountTab"));
        QTRY_VERIFY(c.item("keychainNote")->isVisible());
        return;
    }
    QTRY_COMPARE(c.item("passwordField")->property("text").toString(), CConfig::kPasswordPlaceholder);
    QVERIFY(c.item("rememberBox")->property("checked").toBool());
    QVERIFY(!c.item("keychainNote")->isVisible());
    loginFrom(c, false);
    QTRY_COMPARE_WITH_TIMEOUT(c.page(), QStringLiteral("mainLayout"), kWait);
    QCOMPARE(lastLoginBody().value("password").toString(), lowerSha1(m_sim.demoPassword()));
}

// A keychain that answers reads but never a write (one waiting on a prompt no
// one sees): the sign-in goes on at once, and the next start tells the truth.
void TestPages::signInNeverWaitsOnTheKeychain()
{
    QCOMPARE(m_sim.control("account/trust", {{"deviceKey", deviceKey()}}).value("code").toInt(), 1);
    HeldCredentialStore store;
    StoreInstalled installed(&store, &m_store);
    {
        Client c;
        QVERIFY(c.load());
        store.release();
        QCOMPARE(c.page(), QStringLiteral("loginPage"));
        c.click(c.item("accountTab"));
        QVERIFY(!c.item("rememberBox")->property("checked").toBool());
        c.click(c.item("rememberBox"));
        QVERIFY(!c.item("keychainNote")->isVisible());
        loginFrom(c, true);
        QTRY_COMPARE_WITH_TIMEOUT(c.page(), QStringLiteral("mainLayout"), kWait);
        QCOMPARE(store.waitingWrites, 0);
        QCOMPARE(store.heldWrites, 1);
    }
    QCOMPARE(CConfig().account(), m_sim.demoPhone());
    QCOMPARE(CConfig().loginMode(), int(CConfig::LoginByPassword));

    // The account and the panel come back; the box stays ticked and the note
    // says the password was not kept.
    Client next;
    QVERIFY(next.load());
    store.release();
    QCOMPARE(next.item("accountField")->property("text").toString(), m_sim.demoPhone());
    QVERIFY(next.item("loginButton")->isVisible());
    QVERIFY(next.item("rememberBox")->property("checked").toBool());
    QTRY_VERIFY(next.item("keychainNote")->isVisible());
    QCOMPARE(next.item("passwordField")->property("text").toString(), QString());
    next.shot("accounts_password_not_kept");
}

void TestPages::keychainNoteOnlyWhenThePasswordCannotBeKept_data()
{
    QTest::addColumn<bool>("keychain");     // whether the keychain answers
    QTest::addColumn<bool>("writeMissed");  // a password given to it earlier was never confirmed kept
    QTest::addColumn<bool>("note");
    // A first start with an account remembered from before any password was kept.
    QTest::newRow("keychain holding no password yet") << true << false << false;
    QTest::newRow("keychain that never took the password") << true << true << true;
    QTest::newRow("no keychain") << false << false << true;
}

void TestPages::keychainNoteOnlyWhenThePasswordCannotBeKept()
{
    QFETCH(bool, keychain);
    QFETCH(bool, writeMissed);
    QFETCH(bool, note);
    HeldCredentialStore store;
    StoreInstalled installed(&store, &m_store);
    store.setAvailable(keychain);
    {
        QSettings ini(m_data.filePath("config.ini"), QSettings::IniFormat);
        ini.setValue("QuorVella/account", m_sim.demoPhone());
        ini.setValue("QuorVella/LoginMode", int(CConfig::LoginByPassword));
        if (writeMissed)
            ini.setValue("QuorVella/PasswordNotKept", true);
        else
            ini.remove("QuorVella/PasswordNotKept");
    }
    Client c;
    QVERIFY(c.load());
    QCOMPARE(store.held.size(), 1);
    store.release();
    QVERIFY(c.item("rememberBox")->property("checked").toBool());
    QCOMPARE(c.item("passwordField")->property("text").toString(), QString());
    c.click(c.item("accountTab"));
    QVERIFY(c.item("loginButton")->isVisible());
    QCOMPARE(c.item("keychainNote")->isVisible(), note);
}

void TestPages::forcedSignOutReturnsToTheLoginPage()
{
    QCOMPARE(m_sim.control("account/trust", {{"deviceKey", deviceKey()}}).value("code").toInt(), 1);
    Client c;
    QVERIFY(c.load());
    loginFrom(c, true);
    QTRY_COMPARE_WITH_TIMEOUT(c.page(), QStringLiteral("mainLayout"), kWait);
    QTRY_COMPARE_WITH_TIMEOUT(m_sim.requests("getDeviceList").size(), 1, kWait);
    // The account signs in elsewhere; the next cloud call hears of it.
    QCOMPARE(m_sim.control("account/signout", {{"code", -1001}}).value("code").toInt(), 1);
    auto* model = c.window->findChild<QObject*>("deviceGrid")->property("deviceModel").value<DeviceListModel*>();
    QTRY_VERIFY_WITH_TIMEOUT(model->count() == 2, kWait);
    QTRY_COMPARE_WITH_TIMEOUT(m_sim.requests("isOnline").size(), 2, kWait);
    c.click(c.item("searchAgain"));
    QTRY_COMPARE_WITH_TIMEOUT(c.page(), QStringLiteral("loginPage"), kWait);
    QObject* alert = c.window->findChild<QObject*>("sg_alert");
    QVERIFY(alert->property("isShow").toBool());
    QCOMPARE(alert->property("massage").toString(), QStringLiteral("Your account has signed in somewhere else"));
    QVERIFY(c.sdk->userService()->getCurrentUserInfo().accessId.isEmpty());
}

void TestPages::qrLoginThroughThePage()
{
    Client c;
    QVERIFY(c.load());
    QQuickItem* qr = c.item("qrCodeView");
    QVERIFY(qr && qr->isVisible());
    qr->setProperty("pollInterval", 100);
    QTRY_VERIFY_WITH_TIMEOUT(qr->property("hasPicture").toBool(), kWait);
    QVERIFY(c.item("qrImage")->property("isInit").toBool());
    QTRY_VERIFY_WITH_TIMEOUT(m_sim.requests(QString(), "/api/v2/oauth/v2.5/web/verifyCodeV2.json").size() >= 2, kWait);
    c.shot("accounts_qr_login");
    QCOMPARE(m_sim.control("qr/scan").value("code").toInt(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(qr->property("scanOkVisible").toBool(), kWait);
    c.shot("accounts_qr_scanned");
    // Polls keep a pause between them.
    const QJsonArray polls = m_sim.requests(QString(), "/api/v2/oauth/v2.5/web/verifyCodeV2.json");
    for (int i = 2; i < polls.size(); ++i)
        QVERIFY(polls.at(i).toObject().value("ms").toDouble() - polls.at(i - 1).toObject().value("ms").toDouble() >= 80);
    QCOMPARE(m_sim.control("qr/confirm").value("code").toInt(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(c.page(), QStringLiteral("mainLayout"), kWait);
    QCOMPARE(c.sdk->userService()->getCurrentUserInfo().accessId, m_sim.accessId());
}

void TestPages::endedCodeShowsTheRefreshOverlay()
{
    Client c;
    QVERIFY(c.load());
    QQuickItem* qr = c.item("qrCodeView");
    qr->setProperty("pollInterval", 100);
    QTRY_VERIFY_WITH_TIMEOUT(qr->property("hasPicture").toBool(), kWait);
    const QString first = m_sim.control("qr/last").value("data").toObject().value("code").toString();
    QCOMPARE(m_sim.control("qr/expire").value("code").toInt(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(qr->property("scanTimeoutVisible").toBool(), kWait);
    QCOMPARE(qr->property("scanTimeoutText").toString(), QStringLiteral("This QR code has expired"));
    c.shot("accounts_qr_expired");
    // The loop has stopped: no more polls while the overlay shows.
    const int polls = m_sim.requests(QString(), "/api/v2/oauth/v2.5/web/verifyCodeV2.json").size();
    QTest::qWait(400);
    QCOMPARE(m_sim.requests(QString(), "/api/v2/oauth/v2.5/web/verifyCodeV2.json").size(), polls);
    c.click(c.item("scanTimeoutView"));
    QTRY_VERIFY_WITH_TIMEOUT(!qr->property("scanTimeoutVisible").toBool() && qr->property("hasPicture").toBool(), kWait);
    QVERIFY(m_sim.control("qr/last").value("data").toObject().value("code").toString() != first);
    QCOMPARE(m_sim.control("qr/cancel").value("code").toInt(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(qr->property("scanTimeoutVisible").toBool(), kWait);
    QCOMPARE(qr->property("scanTimeoutText").toString(), QStringLiteral("Sign-in was cancelled on the phone"));
}

void TestPages::localDeviceListOpensATab()
{
    QSettings(m_data.filePath("config.ini"), QSettings::IniFormat).remove("QuorVella/IsReadLocalCountInfo");
    Client c;
    QVERIFY(c.load());
    QVERIFY(!c.sdk->isReadLocalAcountInfo());
    c.click(c.item("accountTab"));
    c.click(c.item("localAccountLink"));
    QTRY_COMPARE_WITH_TIMEOUT(c.page(), QStringLiteral("mainLayout"), kWait);
    QQuickItem* info = c.item("localAcountInfo"); // the local page's own
    QVERIFY(info);
    QTRY_VERIFY(c.opaque("localAcountInfo"));
    c.shot("accounts_local_explanation");
    c.click(info->findChild<QQuickItem*>("localInfoKnow"));
    QTRY_VERIFY(!info->property("isShow").toBool());
    QVERIFY(c.sdk->isReadLocalAcountInfo());
    // Only the device on the LAN answers the scan, once however many bursts it hears.
    QTRY_COMPARE_WITH_TIMEOUT(visualItems(c.window, "localDeviceCell").size(), 1, kWait);
    QTRY_VERIFY_WITH_TIMEOUT(c.item("localListView")->isVisible(), kWait);
    QVERIFY(!c.item("localSearchView")->isVisible());
    c.shot("accounts_local_devices");
    c.click(visualItems(c.window, "localDeviceCell").first());
    QObject* bar = c.window->findChild<QObject*>("tabBar");
    QTRY_COMPARE_WITH_TIMEOUT(bar->property("count").toInt(), 2, kWait);
    QCOMPARE(bar->property("currentItem").value<QObject*>()->property("deviceId").toString(), m_sim.deviceId(0));
}

void TestPages::localLoginDialog()
{
    Client c;
    QVERIFY(c.load());
    QMetaObject::invokeMethod(c.window, "login");
    QTRY_COMPARE_WITH_TIMEOUT(c.page(), QStringLiteral("mainLayout"), kWait);
    DeviceInfo device;
    device.deviceId = m_sim.deviceId(0);
    device.deviceSN = m_sim.deviceSn(0);
    device.deviceOwnerName = "Device";
    device.locationIp = "127.0.0.1";
    device.port = QString::number(m_sim.devicePort(0));
    device.local_hport = device.port;
    device.local_hsport = device.port;
    device.localState = 1;
    // A device chosen in the local list opens its tab, which asks for the local account.
    emit c.sdk->switchLocal(device.toJSValue());
    QTRY_VERIFY(c.shown("localLoginAlert"));
    QQuickItem* dialog = c.item("localLoginAlert");
    QCOMPARE(dialog->property("device").toMap().value("deviceId").toString(), m_sim.deviceId(0));
    QTRY_VERIFY(c.item("localAccountField") && c.item("localAccountField")->isVisible());
    QVERIFY(!c.item("localLoginButton")->isEnabled());
    c.type(c.item("localAccountField"), " " + m_sim.localAccount(0) + " ");
    c.type(c.item("localPasswordField"), "wrong");
    QVERIFY(c.item("localLoginButton")->isEnabled());
    QVERIFY(c.opaque("localLoginAlert"));
    c.shot("accounts_local_login");
    c.click(c.item("localLoginButton"));
    QTRY_VERIFY_WITH_TIMEOUT(!c.item("sg_toast")->property("text").toString().isEmpty(), kWait);
    QVERIFY(dialog->property("isShow").toBool());
    QTRY_VERIFY(!dialog->property("busy").toBool());
    c.item("localPasswordField")->setProperty("text", QString());
    c.type(c.item("localPasswordField"), m_sim.localPassword(0));
    QTest::keyClick(c.window, Qt::Key_Return);
    // Signed in: the dialog closes and the device's home page replaces the connection page.
    QTRY_VERIFY_WITH_TIMEOUT(!dialog->property("isShow").toBool(), kWait);
    QObject* page = c.window->findChild<QObject*>("mainPage");
    QVERIFY(page);
    QTRY_COMPARE_WITH_TIMEOUT(page->property("currentPage").toString(), QStringLiteral("HomePage"), kWait);
    QCOMPARE(c.page(), QStringLiteral("mainLayout"));
    // The account went out trimmed.
    const QJsonArray logins = m_sim.requests(QString(), "/netsdk/login");
    QVERIFY(!logins.isEmpty());
    QCOMPARE(QJsonDocument::fromJson(logins.last().toObject().value("body").toString().toUtf8())
                 .object().value("account").toString(), m_sim.localAccount(0));

    // The device menu's manager page, over the tab's own session: during a
    // local login the share code is made from the serial number, unasked.
    QVERIFY(QMetaObject::invokeMethod(page, "showDeviceManager"));
    QTRY_VERIFY(c.item("devicePage") && c.item("deviceInfoPanel"));
    QTRY_VERIFY_WITH_TIMEOUT(c.item("deviceQrImage")->property("text").toString()
                                 .endsWith("?shareDevice=" + m_sim.deviceSn(0)), kWait);
    QTRY_VERIFY_WITH_TIMEOUT(!c.item("deviceSnValue")->property("value").toString().isEmpty(), kWait);
    QCOMPARE(m_sim.requests("getDeviceQrcode").size(), 0);
    c.shot("accounts_device_page_local");
}

QTEST_MAIN(TestPages)
#include "tst_pages.moc"

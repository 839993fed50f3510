// The main window, the tray routines, the tab bar and the home tab, loaded from
// the client's own resources with the application object published, against
// the test device server.
#include "clientenv.h"
#include "devicesimfixture.h"
#include "fakesystemtray.h"
#include "shownitems.h"

#include "storages/dbhelp.h"
#include "storages/zandorilsdk.h"
#include "utils/filechooser.h"
#include "utils/utils.h"
#include "zrresources.h"

#include <macdockiconhandler.h>

#include <QtCore/QDir>
#include <QtCore/QLoggingCategory>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTranslator>
#include <QtGui/QFileOpenEvent>
#include <QtQml/QQmlApplicationEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QFileSystemModel>

#include <dlfcn.h>

#include <memory>

namespace {

const QString kLink = QStringLiteral("quorvella://s.quorvella.net/share?shareId=Ab1&code=x9Z2");
QStringList g_log;

void collect(QtMsgType, const QMessageLogContext&, const QString& message)
{
    g_log << message;
}

QVariantMap device(const QString& id)
{
    return QVariantMap{{"deviceId", id}, {"deviceOwnerName", "owner of " + id}, {"deviceIcon", ""}};
}

// The client as the entry point builds it, minus the event loop.
class Client {
public:
    // language: "" keeps the source texts; "en" or "zh_CN" loads that
    // translation as the client does before its window.
    bool load(const QString& language = QString())
    {
        engine.reset(new QQmlApplicationEngine());
        // Quitting is observed, not performed.
        QObject::disconnect(engine.get(), &QQmlEngine::quit, QCoreApplication::instance(), nullptr);
        sdk.reset(new ZandorilSdk(nullptr));
        sdk->init(engine.get());
        engine->addImportPath(QStringLiteral(":/imports"));
        if (!language.isEmpty()) {
            translator.reset(new QTranslator());
            sdk->loadLanguage(translator.get());
            sdk->setLanguage(language);
        }
        engine->load(QUrl(QStringLiteral("qrc:/main.qml")));
        if (engine->rootObjects().isEmpty())
            return false;
        window = qobject_cast<QQuickWindow*>(engine->rootObjects().first());
        return window != nullptr;
    }
    ~Client()
    {
        engine.reset();
        sdk.reset();
        if (translator)
            QCoreApplication::removeTranslator(translator.get());
    }
    // Every text the window shows now: visible items with a text of their own.
    QStringList shownTexts() const { return ShownItems::texts(window->contentItem()); }
    QObject* find(const char* name) const { return window->findChild<QObject*>(QLatin1String(name)); }
    QVariant call(QObject* object, const char* function, const QVariant& a = QVariant(),
                  const QVariant& b = QVariant())
    {
        QVariant result;
        if (b.isValid())
            QMetaObject::invokeMethod(object, function, Q_RETURN_ARG(QVariant, result), Q_ARG(QVariant, a),
                                      Q_ARG(QVariant, b));
        else if (a.isValid())
            QMetaObject::invokeMethod(object, function, Q_RETURN_ARG(QVariant, result), Q_ARG(QVariant, a));
        else
            QMetaObject::invokeMethod(object, function, Q_RETURN_ARG(QVariant, result));
        return result;
    }
    // A visible item of the window by name, popups included.
    QQuickItem* shown(const char* name) const { return ShownItems::named(window->contentItem(), name); }
    void click(QQuickItem* item) const
    {
        QVERIFY(item);
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    }
    QObject* loaded() const
    {
        return find("root_loader")->property("item").value<QObject*>();
    }
    QObject* bar() const { return find("tabBar"); }
    QObject* tray() const
    {
        for (QObject* child : window->findChildren<QObject*>()) {
            if (QByteArray(child->metaObject()->className()).startsWith("QQuickPlatformSystemTrayIcon"))
                return child;
        }
        return nullptr;
    }
    QString currentDeviceId() const
    {
        return bar()->property("currentItem").value<QObject*>()->property("deviceId").toString();
    }
    QStringList tabIds() const
    {
        QStringList ids;
        QObject* tabs = bar();
        for (int i = 0; i < tabs->property("count").toInt(); ++i) {
            QQuickItem* tab = nullptr;
            QMetaObject::invokeMethod(tabs, "itemAt", Q_RETURN_ARG(QQuickItem*, tab), Q_ARG(int, i));
            ids << tab->property("deviceId").toString();
        }
        return ids;
    }
    QStringList pageIds() const
    {
        QStringList ids;
        auto* stack = qobject_cast<QQuickItem*>(find("pageStack"));
        for (QQuickItem* page : stack->childItems()) {
            if (page->objectName() == QLatin1String("welcomePage"))
                ids << QStringLiteral("welcome");
            else
                ids << page->property("deviceInfo").toMap().value("deviceId").toString();
        }
        return ids;
    }
    std::unique_ptr<QQmlApplicationEngine> engine;
    std::unique_ptr<ZandorilSdk> sdk;
    std::unique_ptr<QTranslator> translator;
    QQuickWindow* window = nullptr;
};

// The desktop's file dialog shown under that title, if any.
QFileDialog* shownFileDialog(const QString& title)
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QFileDialog*>(widget);
        if (dialog && dialog->isVisible() && dialog->windowTitle() == title)
            return dialog;
    }
    return nullptr;
}

} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void opensAtItsSizeWithTheLoginPage();
    void startsWithoutThePlayerLibrary();
    void databaseAndPushWaitForTheFirstFrame();
    void trayShowsWithItsPicture();
    void closingHidesAndRaisingShows_data();
    void closingHidesAndRaisingShows();
    void raisingKeepsAMaximisedWindowMaximised_data();
    void raisingKeepsAMaximisedWindowMaximised();
    void closingWithoutATrayQuits();
    void unreadableLinkOfASecondLaunchIsShown_data();
    void unreadableLinkOfASecondLaunchIsShown();
    void quitReleasesTheApplicationObject_data();
    void quitReleasesTheApplicationObject();
    void databaseFailureShowsAlertAndOkQuits();
    void sameDeviceTwiceGivesOneTab();
    void closingATab_data();
    void closingATab();
    void closeIconClosesItsTab();
    void navigationFollowsTheLogin_data();
    void navigationFollowsTheLogin();
    void shareLinkSelectsTheHomeTab();
    void logoutLeavesOnlyTheHomeTab();
    void formatting_data();
    void formatting();
    void welcomePageScreenshot();
    void noRawIdIsShown_data();
    void noRawIdIsShown();
    void deviceTabFlaresIntoThePage_data();
    void deviceTabFlaresIntoThePage();
    void settingsApplyAsTheyAreMade();
    void downloadFolderIsTheOneSelected();
    void chooserOpensAtAFolderThatIsThere_data();
    void chooserOpensAtAFolderThatIsThere();

private:
    QTemporaryDir m_data;
    DeviceSimFixture m_sim;
    // Xvfb has no tray: this one makes closing hide the window, as on a desktop with one.
    std::unique_ptr<FakeSystemTray> m_tray;
};

void TestMainWindow::initTestCase()
{
    // The test logger reads the current row without a lock: a line the
    // discovery thread logs while the next row starts can crash it. Its debug
    // lines say nothing these tests check.
    QLoggingCategory::setFilterRules(QStringLiteral("zandoril.account.debug=false"));
    zrInitResources();
    QVERIFY(m_data.isValid());
    QVERIFY2(m_sim.start(), qPrintable(m_sim.errorString()));
    useTestServices(m_data.path(), m_sim.cloudHost(), m_sim.wsUrl());
    // The test service set.
    QDir(m_data.path()).mkpath(".");
    QFile ini(m_data.filePath("config.ini"));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[Environment]\nApp=1\nUdpLocalPort=0\n"); // discovery replies on a free port
    ini.close();
    m_tray = std::make_unique<FakeSystemTray>();
    QVERIFY(m_tray->isReady());
}

void TestMainWindow::init()
{
    DBHelp::setDefaultFilePath(m_data.filePath("quorvella.db"));
    QVERIFY2(m_sim.clearRequests(), qPrintable(m_sim.errorString()));
}

void TestMainWindow::opensAtItsSizeWithTheLoginPage()
{
    Client client;
    QVERIFY(client.load());
    QVERIFY(QTest::qWaitForWindowExposed(client.window));
    QCOMPARE(client.window->size(), QSize(1000, 700));
    QCOMPARE(client.window->minimumSize(), QSize(1000, 650));
    QCOMPARE(client.window->title(), client.sdk->title() + "-" + client.sdk->version());
    QCOMPARE(client.loaded()->objectName(), QStringLiteral("loginPage"));
    QVERIFY(!client.find("sg_alert")->property("isShow").toBool());
    // With the database open the version check goes out.
    QTRY_VERIFY_WITH_TIMEOUT(m_sim.requests("latest").size() == 1, 10000);
}

// libmpv and the libraries it needs are loaded when a player is first used,
// not before the first frame.
void TestMainWindow::startsWithoutThePlayerLibrary()
{
    Client client;
    QVERIFY(client.load());
    QVERIFY(QTest::qWaitForWindowExposed(client.window));
    void* mpv = dlopen("libmpv.so.2", RTLD_LAZY | RTLD_NOLOAD);
    if (mpv)
        dlclose(mpv);
    QVERIFY(!mpv);
}

// The login page needs neither the local database nor the push channel:
// both start once its first frame is out, then the window's start checks run.
void TestMainWindow::databaseAndPushWaitForTheFirstFrame()
{
    const QString file = m_data.filePath("first-frame.db");
    DBHelp::setDefaultFilePath(file);
    Client client;
    QVERIFY(client.load());
    QSignalSpy opened(client.sdk.get(), &ZandorilSdk::isInitDBChanged);
    QSignalSpy swapped(client.window, &QQuickWindow::frameSwapped);
    QVERIFY(!client.sdk->isDBOpened());
    QVERIFY(!QFile::exists(file));

    QVERIFY(opened.wait(10000));
    QVERIFY(!swapped.isEmpty());
    QVERIFY(client.sdk->isDBOpened());
    QVERIFY(client.sdk->isInitDB());
    QVERIFY(QFile::exists(file));
    QVERIFY(!client.find("sg_alert")->property("isShow").toBool());
    // Then the version check, and the push channel's polls.
    QTRY_VERIFY_WITH_TIMEOUT(m_sim.requests("latest").size() == 1, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!m_sim.requests(QString(), "/push").isEmpty(), 10000);
}

// The tray gets its picture before it is shown: shown first, the platform's
// tray (the widget one under offscreen) gets an empty icon and says so.
void TestMainWindow::trayShowsWithItsPicture()
{
    g_log.clear();
    QtMessageHandler previous = qInstallMessageHandler(collect);
    Client client;
    const bool loaded = client.load();
    qInstallMessageHandler(previous);
    QVERIFY(loaded);
    QObject* tray = nullptr;
    for (QObject* child : client.window->findChildren<QObject*>())
        if (QByteArray(child->metaObject()->className()).startsWith("QQuickPlatformSystemTrayIcon"))
            tray = child;
    QVERIFY(tray);
    QVERIFY(tray->property("visible").toBool());
    const QStringList empty = g_log.filter("No Icon set");
    QVERIFY2(empty.isEmpty(), qPrintable(empty.join('\n')));
}

void TestMainWindow::closingHidesAndRaisingShows_data()
{
    QTest::addColumn<int>("road");
    QTest::newRow("another launch") << 0;
    QTest::newRow("dock click") << 1;
    QTest::newRow("app link opened") << 2;
    QTest::newRow("tray show") << 3;
}

void TestMainWindow::closingHidesAndRaisingShows()
{
    QFETCH(int, road);
    Client client;
    QVERIFY(client.load());
    QVERIFY(QTest::qWaitForWindowExposed(client.window));
    QMetaObject::invokeMethod(client.window, "login");
    QObject* page = client.loaded();

    client.window->close();
    QVERIFY(!client.window->isVisible());
    QCOMPARE(client.engine->rootObjects().size(), 1);

    if (road == 0) {
        client.sdk->receivedMessage(1, "/opt/zandoril");
    } else if (road == 1) {
        emit MacDockIconHandler::instance()->dockIconClicked();
    } else if (road == 2) {
        QFileOpenEvent event{QUrl(kLink)};
        QCoreApplication::sendEvent(QCoreApplication::instance(), &event);
    } else {
        QMetaObject::invokeMethod(client.window, "showW");
    }
    QVERIFY(client.window->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(client.window));
    // Same page, same state.
    QCOMPARE(client.loaded(), page);
}

void TestMainWindow::raisingKeepsAMaximisedWindowMaximised_data()
{
    QTest::addColumn<bool>("hiddenFirst");
    QTest::newRow("shown") << false;
    QTest::newRow("hidden by closing") << true;
}

void TestMainWindow::raisingKeepsAMaximisedWindowMaximised()
{
    QFETCH(bool, hiddenFirst);
    Client client;
    QVERIFY(client.load());
    QVERIFY(QTest::qWaitForWindowExposed(client.window));
    client.window->showMaximized();
    QTRY_COMPARE(client.window->visibility(), QWindow::Maximized);
    if (hiddenFirst) {
        client.window->close();
        QVERIFY(!client.window->isVisible());
    }
    // A second launch raises the window as the user left it.
    client.sdk->receivedMessage(1, ZandorilSdk::launchMessage({"/opt/zandoril"}));
    QVERIFY(client.window->isVisible());
    QCOMPARE(client.window->visibility(), QWindow::Maximized);

    // One put back to its normal size stays so.
    client.window->showNormal();
    QTRY_COMPARE(client.window->visibility(), QWindow::Windowed);
    client.sdk->receivedMessage(1, ZandorilSdk::launchMessage({"/opt/zandoril"}));
    QCOMPARE(client.window->visibility(), QWindow::Windowed);
}

// With no tray nothing could show a hidden window again: closing it quits
// through the quit routine, as the tray's Quit does.
void TestMainWindow::closingWithoutATrayQuits()
{
    Client client;
    QVERIFY(client.load());
    QVERIFY(QTest::qWaitForWindowExposed(client.window));
    QObject* tray = client.tray();
    QVERIFY(tray);
    QVERIFY(tray->property("available").toBool());
    m_tray.reset();
    QTRY_VERIFY(!tray->property("available").toBool());

    QSignalSpy quit(client.engine.get(), &QQmlEngine::quit);
    g_log.clear();
    QtMessageHandler previous = qInstallMessageHandler(collect);
    client.window->close();
    qInstallMessageHandler(previous);
    QCOMPARE(quit.size(), 1);
    QCOMPARE(g_log.filter("ZandorilSdk::release").size(), 1);

    m_tray = std::make_unique<FakeSystemTray>();
    QVERIFY(m_tray->isReady());
    QTRY_VERIFY(tray->property("available").toBool());
}

void TestMainWindow::unreadableLinkOfASecondLaunchIsShown_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("text");
    QTest::newRow("English") << "en" << "The share link could not be opened: its address is not valid.";
    QTest::newRow("Chinese") << "zh_CN" << QString();
}

void TestMainWindow::unreadableLinkOfASecondLaunchIsShown()
{
    QFETCH(QString, language);
    QFETCH(QString, text);
    Client client;
    QVERIFY(client.load(language));
    QVERIFY(QTest::qWaitForWindowExposed(client.window));
    client.window->close();
    QObject* toast = client.find("sg_toast");
    QVERIFY(!toast->property("show").toBool());

    client.sdk->receivedMessage(
        1, ZandorilSdk::launchMessage({"/opt/zandoril", "-a", "https://elsewhere.example/share?shareId=Ab1&code=x9Z2"}));
    QVERIFY(client.window->isVisible());
    QVERIFY(toast->property("show").toBool());
    QCOMPARE(toast->property("type").toString(), QStringLiteral("error"));
    const QString shown = toast->property("text").toString();
    if (!text.isEmpty())
        QCOMPARE(shown, text);
    else
        QVERIFY2(shown.contains(QRegularExpression("[\\x{4e00}-\\x{9fff}]")), qPrintable(shown));
    QVERIFY(client.sdk->extraExtlink().value("shareId").toString().isEmpty());
}

void TestMainWindow::quitReleasesTheApplicationObject_data()
{
    QTest::addColumn<bool>("fromDock");
    QTest::newRow("tray quit") << false;
    QTest::newRow("dock quit") << true;
}

void TestMainWindow::quitReleasesTheApplicationObject()
{
    QFETCH(bool, fromDock);
    Client client;
    QVERIFY(client.load());
    QSignalSpy quit(client.engine.get(), &QQmlEngine::quit);
    client.window->close(); // also while hidden

    g_log.clear();
    QtMessageHandler previous = qInstallMessageHandler(collect);
    if (fromDock)
        emit MacDockIconHandler::instance()->dockIconQuit();
    else
        QMetaObject::invokeMethod(client.window, "closeW");
    qInstallMessageHandler(previous);

    QCOMPARE(quit.size(), 1);
    QCOMPARE(g_log.filter("ZandorilSdk::release").size(), 1);
    QCOMPARE(g_log.filter("ZandorilSdk::logout").size(), 1);
    // Release comes before the quit request: the window shows again first.
    QVERIFY(client.window->isVisible());
}

void TestMainWindow::databaseFailureShowsAlertAndOkQuits()
{
    // A file where the database's folder should be: it cannot be opened (a
    // folder at the file's own name is set aside for a fresh one).
    QFile notAFolder(m_data.filePath("blocked"));
    QVERIFY(notAFolder.open(QIODevice::WriteOnly));
    notAFolder.close();
    const QString db = m_data.filePath("blocked/blocked.db");
    DBHelp::setDefaultFilePath(db);
    Client client;
    QVERIFY(client.load());
    // The file is opened once the window's first frame is out.
    QTRY_VERIFY_WITH_TIMEOUT(client.sdk->isDBOpened(), 10000);
    QVERIFY(!client.sdk->isInitDB());
    QObject* alert = client.find("sg_alert");
    QVERIFY(alert->property("isShow").toBool());
    QVERIFY(alert->property("isShowInfo").toBool());
    // It says why, and names the file.
    const QString message = alert->property("massage").toString();
    QCOMPARE(message, client.sdk->initDBMessage());
    QVERIFY2(message.contains(db) && message.contains("cannot be opened"),
             qPrintable(message));
    QVERIFY(!alert->property("cancelButton").value<QQuickItem*>()->isVisible());

    QSignalSpy quit(client.engine.get(), &QQmlEngine::quit);
    QMetaObject::invokeMethod(alert, "confirmAction");
    QCOMPARE(quit.size(), 1);
    QVERIFY(!alert->property("isShow").toBool());
    // No version check was started.
    QCOMPARE(m_sim.requests("latest").size(), 0);
}

void TestMainWindow::sameDeviceTwiceGivesOneTab()
{
    Client client;
    QVERIFY(client.load());
    QMetaObject::invokeMethod(client.window, "login");
    QObject* layout = client.find("mainLayout");
    QVERIFY(layout);

    emit client.sdk->switchTab(device("d1"));
    client.call(layout, "switchTabBar", device("d2"), false);
    QCOMPARE(client.currentDeviceId(), QStringLiteral("d2"));
    // Again, by both roads: the tab is selected, nothing is created.
    emit client.sdk->switchLocal(device("d1"));
    QCOMPARE(client.currentDeviceId(), QStringLiteral("d1"));
    client.call(layout, "switchTabBar", device("d2"), true);
    QCOMPARE(client.currentDeviceId(), QStringLiteral("d2"));

    QCOMPARE(client.tabIds(), (QStringList{"welcome", "d1", "d2"}));
    QCOMPARE(client.pageIds(), client.tabIds());
    QCOMPARE(client.call(layout, "getPageIndex", "d2").toInt(), 2);
    QCOMPARE(client.call(layout, "getPageIndex", "welcome").toInt(), 0);
    QCOMPARE(client.call(layout, "getPageIndex", "nope").toInt(), -1);
    QCOMPARE(client.find("pageStack")->property("currentIndex").toInt(), 2);
}

void TestMainWindow::closingATab_data()
{
    QTest::addColumn<QString>("select");
    QTest::addColumn<QStringList>("close");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QStringList>("left");

    QTest::newRow("current last tab") << "d3" << QStringList{"d3"} << "d2" << QStringList{"welcome", "d1", "d2"};
    QTest::newRow("current middle tab") << "d2" << QStringList{"d2"} << "d1" << QStringList{"welcome", "d1", "d3"};
    QTest::newRow("not the current one") << "d3" << QStringList{"d1"} << "d3"
                                         << QStringList{"welcome", "d2", "d3"};
    QTest::newRow("every device") << "d1" << QStringList{"d1", "d2", "d3"} << "welcome"
                                  << QStringList{"welcome"};
    QTest::newRow("unknown id") << "d2" << QStringList{"zz", "welcome"} << "d2"
                                << QStringList{"welcome", "d1", "d2", "d3"};
}

void TestMainWindow::closingATab()
{
    QFETCH(QString, select);
    QFETCH(QStringList, close);
    QFETCH(QString, current);
    QFETCH(QStringList, left);

    Client client;
    QVERIFY(client.load());
    QMetaObject::invokeMethod(client.window, "login");
    QObject* layout = client.find("mainLayout");
    for (const char* id : {"d1", "d2", "d3"})
        emit client.sdk->switchTab(device(id));
    emit client.sdk->switchTab(device(select));
    for (const QString& id : close)
        client.call(layout, "closePage", id);

    QCOMPARE(client.currentDeviceId(), current);
    QCOMPARE(client.tabIds(), left);
    QCOMPARE(client.pageIds(), left);
    QCOMPARE(client.find("pageStack")->property("currentIndex").toInt(), left.indexOf(current));
}

void TestMainWindow::closeIconClosesItsTab()
{
    Client client;
    QVERIFY(client.load());
    QVERIFY(QTest::qWaitForWindowExposed(client.window));
    QMetaObject::invokeMethod(client.window, "login");
    // Opened as after a local login: the pages wait for the account instead of
    // connecting, so no busy overlay or refusal covers the bar.
    emit client.sdk->switchLocal(device("d1"));
    emit client.sdk->switchLocal(device("d2"));

    QQuickItem* tab = nullptr;
    QMetaObject::invokeMethod(client.bar(), "itemAt", Q_RETURN_ARG(QQuickItem*, tab), Q_ARG(int, 1));
    QVERIFY(tab);
    auto* icon = tab->findChild<QQuickItem*>("tabCloseIcon");
    QVERIFY(icon && icon->isVisible());
    // Wait for the bar to lay its tabs out before clicking.
    QTRY_VERIFY(tab->width() == 200 && icon->width() > 0);
    const QPointF centre = icon->mapToScene(QPointF(icon->width() / 2, icon->height() / 2));
    QTest::mouseClick(client.window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());

    QTRY_COMPARE(client.tabIds(), (QStringList{"welcome", "d2"}));
    QCOMPARE(client.pageIds(), client.tabIds());
    QCOMPARE(client.currentDeviceId(), QStringLiteral("d2"));
}

void TestMainWindow::navigationFollowsTheLogin_data()
{
    QTest::addColumn<bool>("local");
    QTest::addColumn<QString>("page");
    QTest::newRow("cloud login") << false << "deviceGrid";
    QTest::newRow("local login") << true << "deviceLocalPage";
}

void TestMainWindow::navigationFollowsTheLogin()
{
    QFETCH(bool, local);
    QFETCH(QString, page);
    Client client;
    QVERIFY(client.load());
    if (local) {
        QMetaObject::invokeMethod(client.window, "login");
    } else {
        // What the login page does after a cloud login.
        QVERIFY(QMetaObject::invokeMethod(client.find("loginPage"), "loginFinished"));
    }
    QCOMPARE(client.loaded()->objectName(), QStringLiteral("mainLayout"));
    QCOMPARE(client.find("devicesEntry")->property("visible").toBool(), !local);
    QCOMPARE(client.find("localEntry")->property("visible").toBool(), local);
    QObject* rightPanel = client.find("rightPanel");
    QCOMPARE(rightPanel->property("item").value<QObject*>()->objectName(), page);
    QCOMPARE(client.find(local ? "localEntry" : "devicesEntry")->property("down").toBool(), true);
    QCOMPARE(client.find("extlinkEntry")->property("down").toBool(), false);
}

void TestMainWindow::shareLinkSelectsTheHomeTab()
{
    Client client;
    QVERIFY(client.load());
    QMetaObject::invokeMethod(client.window, "login");
    emit client.sdk->switchTab(device("d1"));
    QCOMPARE(client.currentDeviceId(), QStringLiteral("d1"));

    client.sdk->receivedMessage(1, ZandorilSdk::launchMessage({"/opt/zandoril", "-a", kLink}));
    QCOMPARE(client.currentDeviceId(), QStringLiteral("welcome"));
    QObject* page = client.find("rightPanel")->property("item").value<QObject*>();
    QCOMPARE(page->objectName(), QStringLiteral("extlinkPage"));
    // The page offers the link in its add dialog, as its https address.
    QObject* add = page->property("addAlert").value<QObject*>();
    QTRY_VERIFY(add->property("opened").toBool());
    QCOMPARE(add->property("text").toString(), QStringLiteral("https://s.quorvella.net/share?shareId=Ab1&code=x9Z2"));
    QCOMPARE(client.find("extlinkEntry")->property("down").toBool(), true);
    // The links page took the link.
    QVERIFY(client.sdk->extraExtlink().value("shareId").toString().isEmpty());
}

void TestMainWindow::logoutLeavesOnlyTheHomeTab()
{
    Client client;
    QVERIFY(client.load());
    QMetaObject::invokeMethod(client.window, "login");
    emit client.sdk->switchTab(device("d1"));
    emit client.sdk->switchTab(device("d2"));
    QMetaObject::invokeMethod(client.window, "logout");
    QCOMPARE(client.loaded()->objectName(), QStringLiteral("loginPage"));
    QVERIFY(!client.sdk->isLocalLogin());

    QMetaObject::invokeMethod(client.window, "login");
    QCOMPARE(client.tabIds(), QStringList{"welcome"});
    QCOMPARE(client.currentDeviceId(), QStringLiteral("welcome"));
}

void TestMainWindow::formatting_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("text");

    QTest::newRow("0 bytes") << "fileSizeformat" << QVariant(0) << "0 B";
    QTest::newRow("512") << "fileSizeformat" << QVariant(512) << "512.00 B";
    QTest::newRow("1023") << "fileSizeformat" << QVariant(1023) << "1023.00 B";
    QTest::newRow("1536") << "fileSizeformat" << QVariant(1536) << "1.50 KB";
    QTest::newRow("1 MiB") << "fileSizeformat" << QVariant(1048576) << "1.00 MB";
    QTest::newRow("1 TiB as text") << "fileSizeformat" << QVariant("1099511627776") << "1.00 TB";
    QTest::newRow("speed") << "secondsValue" << QVariant(2048) << "2.00 KB/s";
    QTest::newRow("3725 s") << "formatTsToProgress" << QVariant(3725) << "01:02:05";
    QTest::newRow("100 hours") << "formatTsToProgress" << QVariant(360000) << "100:00:00";
}

void TestMainWindow::formatting()
{
    QFETCH(QString, function);
    QFETCH(QVariant, value);
    QFETCH(QString, text);
    Client client;
    QVERIFY(client.load());
    QCOMPARE(client.call(client.window, function.toLatin1().constData(), value).toString(), text);
}

void TestMainWindow::welcomePageScreenshot()
{
    Client client;
    QVERIFY(client.load(QStringLiteral("en")));
    QMetaObject::invokeMethod(client.window, "login");
    emit client.sdk->switchTab(device("d1"));
    QMetaObject::invokeMethod(client.find("homeButton"), "clicked");
    QCOMPARE(client.currentDeviceId(), QStringLiteral("welcome"));
    // The device tab behind is still connecting: its busy overlay stays in its
    // own page, the home tab shows only its own search.
    QVERIFY(client.find("deviceLoading")->property("isShow").toBool());
    QVERIFY(!client.find("sg_load")->property("isShow").toBool());
    QVERIFY(QTest::qWaitForWindowExposed(client.window));

    const QImage shot = client.window->grabWindow();
    QVERIFY(!shot.isNull());
    QCOMPARE(shot.size() / client.window->devicePixelRatio(), QSize(1000, 700));
    const QString folder = qEnvironmentVariable("ZR_TEST_ARTIFACTS", QDir::currentPath());
    QVERIFY(QDir().mkpath(folder));
    const QString file = QDir(folder).filePath("shell_welcome_page.png");
    QVERIFY(shot.save(file));
    qInfo() << "welcome page:" << file;
}

void TestMainWindow::noRawIdIsShown_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("page"); // 0 login page, 1 home tab after a cloud login, 2 after a local login
    for (const char* language : {"en", "zh_CN"}) {
        QTest::addRow("%s, login page", language) << QString::fromLatin1(language) << 0;
        QTest::addRow("%s, home tab", language) << QString::fromLatin1(language) << 1;
        QTest::addRow("%s, home tab, local login", language) << QString::fromLatin1(language) << 2;
    }
}

void TestMainWindow::noRawIdIsShown()
{
    QFETCH(QString, language);
    QFETCH(int, page);
    Client client;
    QVERIFY(client.load(language));
    if (page > 0)
        QMetaObject::invokeMethod(client.window, "login"); // the main layout, as after a local login
    if (page == 1)
        client.sdk->setIsLocalLogin(false);            // the navigation of a cloud login
    QVERIFY(QTest::qWaitForWindowExposed(client.window));
    QCoreApplication::processEvents();

    // A message id is lower-case words joined by underscores ("m_locals",
    // "login_btn_title") or a capitalised word and such ("Device_black").
    static const QRegularExpression id(QStringLiteral("^([a-z]+|[A-Z][a-z]+)(_[A-Za-z0-9]+)+$"));
    const QStringList texts = client.shownTexts();
    QVERIFY(!texts.isEmpty());
    QStringList ids;
    for (const QString& text : texts) {
        if (id.match(text).hasMatch())
            ids << text;
    }
    QVERIFY2(ids.isEmpty(), qPrintable(ids.join(", ")));
}

void TestMainWindow::deviceTabFlaresIntoThePage_data()
{
    QTest::addColumn<int>("side"); // -1 left, +1 right
    QTest::newRow("left corner") << -1;
    QTest::newRow("right corner") << 1;
}

void TestMainWindow::deviceTabFlaresIntoThePage()
{
    QFETCH(int, side);
    Client client;
    QVERIFY(client.load());
    QMetaObject::invokeMethod(client.window, "login");
    // Opened as after a local login: no connection attempt, so no refusal
    // alert dims the window over the flare.
    emit client.sdk->switchLocal(device("d1"));
    emit client.sdk->switchLocal(device("d2"));
    QVERIFY(QTest::qWaitForWindowExposed(client.window));
    QCOMPARE(client.currentDeviceId(), QStringLiteral("d2"));
    // The current tab, the last one: nothing is drawn over its corners.
    auto* tab = qobject_cast<QQuickItem*>(client.bar()->property("currentItem").value<QObject*>());
    QVERIFY(tab);

    const QImage shot = client.window->grabWindow();
    const qreal ratio = client.window->devicePixelRatio();
    const QString folder = qEnvironmentVariable("ZR_TEST_ARTIFACTS", QDir::currentPath());
    QVERIFY(QDir().mkpath(folder));
    const QRectF strip = QRectF(0, 0, client.window->width(), 60);
    QVERIFY(shot.copy(QRectF(strip.topLeft() * ratio, strip.size() * ratio).toRect())
                .save(QDir(folder).filePath("shell_tab_bar.png")));
    // Two pixels beyond the tab's edge, on its bottom row: inside the flare.
    const QPointF inFlare = tab->mapToScene(QPointF(side < 0 ? -2.0 : tab->width() + 2.0, tab->height() - 1.0));
    const QColor drawn = shot.pixelColor((inFlare * ratio).toPoint());
    const QColor fill("#F7F7F9"); // Theme.backgroundColor, the current tab's fill
    QVERIFY2(qAbs(drawn.red() - fill.red()) <= 2 && qAbs(drawn.green() - fill.green()) <= 2
                 && qAbs(drawn.blue() - fill.blue()) <= 2,
             qPrintable(QStringLiteral("flare pixel %1 at %2,%3, expected %4")
                            .arg(drawn.name()).arg(inFlare.x()).arg(inFlare.y()).arg(fill.name())));
}

// Settings from the user menu: the cache size is computed on opening and
// "Clear" empties it; a language switches the whole window at once and is
// kept; "Browse" sets the download folder to the one chosen.
void TestMainWindow::settingsApplyAsTheyAreMade()
{
    // Named as the thumbnail cache names its pictures: clearing removes only such names.
    const QString cached = Utils::getAppCachedPath() + "/thumbs/small/" + QString(40, QLatin1Char('5'));
    QVERIFY(cached.startsWith(m_data.path()));
    QVERIFY(QDir().mkpath(QFileInfo(cached).path()));
    Client client;
    QVERIFY(client.load(QStringLiteral("en")));
    QMetaObject::invokeMethod(client.window, "login");
    QVERIFY(QTest::qWaitForWindowExposed(client.window));
    {
        // Written after the start: only a computation on opening sees it.
        QFile file(cached);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(QByteArray(300000, 'c')) == 300000);
    }
    client.click(client.shown("userButton"));
    QTRY_VERIFY(client.shown("settingItem"));
    client.click(client.shown("settingItem"));
    QObject* dialog = client.find("settingsDialog");
    QVERIFY(dialog);
    QTRY_VERIFY(dialog->property("opened").toBool());
    QTRY_VERIFY(client.sdk->cachedSize() >= 300000);
    QQuickItem* size = client.shown("cachedSize");
    QVERIFY(size);
    QCOMPARE(size->property("text").toString(),
             client.call(client.window, "fileSizeformat", client.sdk->cachedSize()).toString());

    client.click(client.shown("clearButton"));
    QVERIFY(!QFile::exists(cached));
    QTRY_COMPARE(size->property("text").toString(), client.call(client.window, "fileSizeformat", 0).toString());

    // Chinese: the dialog and the window behind it at once, and kept.
    auto* entry = client.find("extlinkEntry");
    const QString englishEntry = entry->property("label").value<QObject*>()->property("text").toString();
    client.click(client.shown("languageChinese"));
    QCOMPARE(client.sdk->language(), QStringLiteral("zh_CN"));
    QCOMPARE(QSettings(m_data.filePath("config.ini"), QSettings::IniFormat).value("Environment/Lang").toString(),
             QStringLiteral("zh_CN"));
    const QString chinesePath = QCoreApplication::translate("SettingsDialog", "Download Path");
    QVERIFY(chinesePath != QLatin1String("Download Path"));
    QTRY_VERIFY(client.shownTexts().contains(chinesePath));
    const QString chineseEntry = entry->property("label").value<QObject*>()->property("text").toString();
    QVERIFY2(chineseEntry != englishEntry, qPrintable(chineseEntry));
    QVERIFY(dialog->property("opened").toBool());
    client.click(client.shown("languageEnglish"));
    QTRY_VERIFY(client.shownTexts().contains(QStringLiteral("Download Path")));
    QCOMPARE(entry->property("label").value<QObject*>()->property("text").toString(), englishEntry);

    // "Browse": the chooser's answer (its test seam) is the download folder,
    // and the save question offers it from then on, not a folder picked there
    // before.
    QTemporaryDir earlier;
    QTemporaryDir chosen;
    QVERIFY(earlier.isValid() && chosen.isValid());
    client.sdk->setSavePath(earlier.path(), true);
    qputenv("ZR_CHOOSER_ANSWER", chosen.path().toUtf8());
    client.click(client.shown("browseButton"));
    QTRY_COMPARE(client.sdk->downloadPath(), chosen.path());
    qunsetenv("ZR_CHOOSER_ANSWER");
    QCOMPARE(client.shown("downloadPathField")->property("text").toString(), chosen.path());
    QCOMPARE(client.sdk->savePath(), chosen.path());
    client.click(client.shown("settingsOk"));
    QTRY_VERIFY(!dialog->property("visible").toBool());
}

// The download-folder question's "Change" opens the desktop's folder chooser
// "Select Download Path": the folder selected there is used, not the folder the
// chooser was showing.
void TestMainWindow::downloadFolderIsTheOneSelected()
{
    QTemporaryDir parent;
    QVERIFY(parent.isValid());
    QVERIFY(QDir(parent.path()).mkpath("picked"));
    Client client;
    QVERIFY(client.load(QStringLiteral("en")));
    QMetaObject::invokeMethod(client.window, "login");
    QVERIFY(QTest::qWaitForWindowExposed(client.window));
    QObject* question = client.find("downFolderQuestion");
    QVERIFY(question);
    QVERIFY(QMetaObject::invokeMethod(question, "show"));
    QTRY_VERIFY(client.shown("downFolderChange"));
    client.click(client.shown("downFolderChange"));
    QFileDialog* chooser = nullptr;
    QTRY_VERIFY((chooser = shownFileDialog(QStringLiteral("Select Download Path"))));
    // As a user does: the folder's list shows, "picked" is selected in it.
    chooser->setDirectory(parent.path());
    auto* listing = chooser->findChild<QFileSystemModel*>();
    QVERIFY(listing);
    const QString picked = QDir(parent.path()).filePath("picked");
    QTRY_VERIFY(listing->index(picked).isValid());
    chooser->selectFile(QStringLiteral("picked"));
    QMetaObject::invokeMethod(chooser, "accept");
    QTRY_COMPARE(client.sdk->savePath(), picked);
    QTRY_COMPARE(client.shown("downFolderPath")->property("text").toString(), picked);
}

void TestMainWindow::chooserOpensAtAFolderThatIsThere_data()
{
    QTest::addColumn<bool>("exists");
    QTest::newRow("its start folder") << true;
    // A desktop without a Desktop folder: not the working folder or the root.
    QTest::newRow("the home folder when the start folder is missing") << false;
}

void TestMainWindow::chooserOpensAtAFolderThatIsThere()
{
    QFETCH(bool, exists);
    QTemporaryDir start;
    QVERIFY(start.isValid());
    const QString folder = exists ? start.path() : start.filePath(QStringLiteral("Desktop"));
    FileChooser chooser;
    chooser.setTitle(QStringLiteral("Select File"));
    chooser.setSelectMultiple(true);
    chooser.setStartFolder(QUrl::fromLocalFile(folder));
    chooser.open();
    QFileDialog* dialog = nullptr;
    QTRY_VERIFY((dialog = shownFileDialog(QStringLiteral("Select File"))));
    QCOMPARE(dialog->directory().absolutePath(), exists ? QDir(folder).absolutePath() : QDir::homePath());
    dialog->reject();
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"

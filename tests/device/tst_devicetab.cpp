// The device tab in the main window against the test device server: opening a
// device gives its page with the session connected, the home page and the
// way the device is reached; pages not in this version say so in words; the
// navigation names fit their column; closing the tab ends its session; the
// upload menu, a drop on an opened folder and the player reach the device.
// Screenshots go to ZR_TEST_ARTIFACTS.
#include "clientwindow.h"
#include "devicesimfixture.h"
#include "recorder.h"
#include "shownitems.h"

#include "media/zrmediaplayer.h"
#include "storages/zandorilsdk.h"
#include "storages/zandoriltab.h"
#include "storages/zandoriluser.h"
#include "types/deviceinfo.h"
#include "utils/utils.h"
#include "zrresources.h"

#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QMimeData>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTranslator>
#include <QtGui/QDropEvent>
#include <QtGui/QImage>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QtTest>

#include <memory>

namespace {

constexpr int kWait = 20000;

// A message id: lower-case words joined by underscores ("m_home", "hp_all") or
// a capitalised word and such ("No_choose_device").
const QRegularExpression kMessageId(QStringLiteral("^([a-z]+|[A-Z][a-z]+)(_[A-Za-z0-9]+)+$"));

} // namespace

class TestDeviceTab : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void openedTabShowsItsDevice_data();
    void openedTabShowsItsDevice();
    void navigationNamesFitTheirColumn_data();
    void navigationNamesFitTheirColumn();
    void buttonTextsFitTheSmallestWindow_data();
    void buttonTextsFitTheSmallestWindow();
    void closingTheTabEndsItsSession();
    void viewerComesWithTheFirstOpenedPicture();
    void copyNoticeLeavesTheToolBarFree();
    void uploadThroughTheChoosers_data();
    void uploadThroughTheChoosers();
    void dropIntoAnOpenFolderLandsThere();
    void uploadMenuInAnOpenFolderLandsThere();
    void clickedRowIsWhatTheNextDownloadTakes();
    void playerStreamsFromTheDevice_data();
    void playerStreamsFromTheDevice();

private:
    bool load(const QString& language);
    QVariantMap deviceMap(int index) const;
    QObject* openDevice(int index);
    void saveShot(const QString& name);
    void signIn();
    // The All page's panel of the device page, once its list shows rows.
    QObject* allPanel(QObject* page);
    static QAbstractItemModel* shownList(QObject* panel);
    static int rowNamed(QAbstractItemModel* list, const QString& name);
    // Opens the row named name as a double click does: a folder's level
    // shows (its list holding rows), a file opens in its viewer.
    void openRow(QObject* panel, const QString& name);
    // Signs in, opens device 0 (its page in page) and its folder until row
    // shows there; the All page's panel, or null (the failure recorded).
    QObject* openDeviceFolder(const QString& folder, const QString& row, QObject*& page);
    // A visible item of the window, popups included.
    QQuickItem* shownItem(const char* name) const { return ShownItems::named(m_client->window->contentItem(), name); }
    // The shown row or grid cell of a file.
    QQuickItem* shownCell(const QString& fileName) const
    {
        return ShownItems::first(m_client->window->contentItem(), [&](QQuickItem* item) {
            return item->property("fileName").toString() == fileName;
        });
    }
    void click(QQuickItem* item);

    QTemporaryDir m_data;
    DeviceSimFixture m_sim;
    std::unique_ptr<ClientWindow> m_client;
    std::unique_ptr<QTranslator> m_translator;
};

void TestDeviceTab::initTestCase()
{
    QVERIFY(m_data.isValid());
    zrInitResources();
    qRegisterMetaType<ToastLevel>("ToastLevel");
    DeviceSimFixture::Options options;
    options.devices = 2;
    options.sample = true;
    QVERIFY2(m_sim.start(options), qPrintable(m_sim.errorString()));
    pointClientAt(m_sim, m_data);
    // LAN discovery on the server's loopback port, never the well-known one.
    QSettings ini(m_data.filePath("config.ini"), QSettings::IniFormat);
    ini.setValue("Environment/UdpBroadcastAddress", "127.0.0.1");
    ini.setValue("Environment/UdpLocalPort", 0);
    ini.setValue("Environment/UdpDevicePort", m_sim.udpPort());
    ini.sync();
}

void TestDeviceTab::init()
{
    QVERIFY(m_sim.setLanReachable(0, true));
    QVERIFY(m_sim.setLanReachable(1, false));
}

void TestDeviceTab::cleanup()
{
    m_client.reset();
    if (m_translator)
        QCoreApplication::removeTranslator(m_translator.get());
    m_translator.reset();
}

bool TestDeviceTab::load(const QString& language)
{
    m_client.reset(new ClientWindow());
    m_client->engine.reset(new QQmlApplicationEngine());
    QObject::disconnect(m_client->engine.get(), &QQmlEngine::quit, QCoreApplication::instance(), nullptr);
    m_client->sdk.reset(new ZandorilSdk(nullptr));
    m_client->sdk->init(m_client->engine.get());
    m_client->engine->addImportPath(QStringLiteral(":/imports"));
    m_translator.reset(new QTranslator());
    m_client->sdk->loadLanguage(m_translator.get());
    m_client->sdk->setLanguage(language);
    m_client->engine->load(QUrl(QStringLiteral("qrc:/main.qml")));
    if (m_client->engine->rootObjects().isEmpty())
        return false;
    m_client->window = qobject_cast<QQuickWindow*>(m_client->engine->rootObjects().first());
    return m_client->window != nullptr;
}

void TestDeviceTab::signIn()
{
    ZandorilSdk* sdk = m_client->sdk.get();
    QVERIFY(m_sim.control("account/reset", {{"captcha", true}}).value("code").toInt() == 1);
    QVERIFY(m_sim.control("account/trust", {{"deviceKey", sdk->deviceUUID()}}).value("code").toInt() == 1);
    Recorder logins(sdk->userService(), &ZandorilUser::rAccountLogin);
    QString password = m_sim.demoPassword();
    sdk->userService()->accountLogin(m_sim.demoPhone(), Utils::getSha1(password));
    QTRY_COMPARE_WITH_TIMEOUT(logins.size(), 1, kWait);
    QCOMPARE(logins.at(0).at(0).toInt(), 1);
    // The main layout, as after the login page.
    sdk->setIsLocalLogin(false);
    QMetaObject::invokeMethod(m_client->window, "login");
    sdk->setIsLocalLogin(false);
}

QVariantMap TestDeviceTab::deviceMap(int index) const
{
    DeviceInfo d;
    d.deviceId = m_sim.deviceId(index);
    d.accessId = m_sim.accessId();
    d.deviceSN = m_sim.deviceSn(index);
    d.deviceOwnerName = QStringLiteral("Family storage %1").arg(index + 1);
    d.locationIp = QStringLiteral("127.0.0.1");
    d.port = QString::number(m_sim.devicePort(index));
    d.local_hport = d.port;
    d.local_hsport = d.port;
    d.appCode = QStringLiteral("5043");
    d.online = true;
    return d.toJSValue();
}

// Opens the device as a double click in the device grid does, and waits until
// its session has connected and the home page shows.
QObject* TestDeviceTab::openDevice(int index)
{
    emit m_client->sdk->switchTab(deviceMap(index));
    QObject* page = nullptr;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < kWait) {
        for (QObject* candidate : m_client->window->findChildren<QObject*>(QStringLiteral("mainPage"))) {
            auto* tab = candidate->property("session").value<ZandorilTab*>();
            if (tab && tab->deviceInfo().value("deviceId").toString() == m_sim.deviceId(index))
                page = candidate;
        }
        if (page && page->property("currentPage").toString() == QLatin1String("HomePage"))
            break;
        QTest::qWait(20);
    }
    return page;
}

void TestDeviceTab::saveShot(const QString& name)
{
    QVERIFY(QTest::qWaitForWindowExposed(m_client->window));
    const QImage shot = m_client->window->grabWindow();
    QVERIFY(!shot.isNull());
    const QString folder = qEnvironmentVariable("ZR_TEST_ARTIFACTS", QDir::currentPath());
    QVERIFY(QDir().mkpath(folder));
    const QString file = QDir(folder).filePath(name);
    QVERIFY(shot.save(file));
    qInfo() << "device tab:" << file;
}

QObject* TestDeviceTab::allPanel(QObject* page)
{
    QQuickItem* all = nullptr;
    QObject* panel = nullptr;
    QAbstractItemModel* list = nullptr;
    const bool shown = QTest::qWaitFor([&] {
        return (all = page->findChild<QQuickItem*>(QStringLiteral("allPage")))
               && (panel = all->property("dataPanel").value<QObject*>()) && (list = shownList(panel))
               && list->rowCount() > 0;
    }, kWait);
    return shown ? panel : nullptr;
}

QAbstractItemModel* TestDeviceTab::shownList(QObject* panel)
{
    return qobject_cast<QAbstractItemModel*>(panel->property("ml").value<QObject*>());
}

int TestDeviceTab::rowNamed(QAbstractItemModel* list, const QString& name)
{
    for (int i = 0; list && i < list->rowCount(); ++i) {
        QVariantMap entry;
        QMetaObject::invokeMethod(list, "get", Q_RETURN_ARG(QVariantMap, entry), Q_ARG(int, i));
        if (entry.value("name").toString() == name)
            return i;
    }
    return -1;
}

void TestDeviceTab::openRow(QObject* panel, const QString& name)
{
    QAbstractItemModel* list = shownList(panel);
    const int row = rowNamed(list, name);
    QVERIFY2(row >= 0, qPrintable(name));
    QVERIFY(QMetaObject::invokeMethod(list, "singleSelect", Q_ARG(int, row), Q_ARG(bool, true)));
    QVERIFY(QMetaObject::invokeMethod(panel, "fileOpen"));
}

QObject* TestDeviceTab::openDeviceFolder(const QString& folder, const QString& row, QObject*& page)
{
    page = nullptr;
    if (!load(QStringLiteral("en")))
        return nullptr;
    signIn();
    page = openDevice(0);
    QObject* panel = page ? allPanel(page) : nullptr;
    if (!panel)
        return nullptr;
    QAbstractItemModel* top = shownList(panel);
    openRow(panel, folder);
    if (QTest::currentTestFailed())
        return nullptr;
    if (!QTest::qWaitFor([&] { return shownList(panel) != top && rowNamed(shownList(panel), row) >= 0; }, kWait)) {
        QTest::qFail(qPrintable(folder + QStringLiteral(" did not show ") + row), __FILE__, __LINE__);
        return nullptr;
    }
    return panel;
}

void TestDeviceTab::click(QQuickItem* item)
{
    QVERIFY(item);
    const QPointer<QQuickItem> target(item);
    // Only once the click lands on it, as a user waits for a menu to settle.
    QTRY_VERIFY(target && ShownItems::clickReaches(m_client->window->contentItem(), target));
    const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
    QTest::mouseClick(m_client->window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
}

void TestDeviceTab::openedTabShowsItsDevice_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("device");
    QTest::addColumn<QString>("reached"); // the network state text
    QTest::newRow("en, local network") << "en" << 0 << "Local network";
    QTest::newRow("en, relay") << "en" << 1 << "WAN network";
    QTest::newRow("zh_CN, local network") << "zh_CN" << 0 << QString::fromUtf8("局域网");
}

void TestDeviceTab::openedTabShowsItsDevice()
{
    QFETCH(QString, language);
    QFETCH(int, device);
    QFETCH(QString, reached);
    QVERIFY(load(language));
    signIn();
    QObject* page = openDevice(device);
    QVERIFY(page);
    auto* tab = page->property("session").value<ZandorilTab*>();
    QVERIFY(tab);
    QTRY_COMPARE_WITH_TIMEOUT(tab->netState(), device == 0 ? int(ZandorilTab::NetLocal) : int(ZandorilTab::NetRemote),
                              kWait);
    QCOMPARE(tab->title(), QStringLiteral("Family storage %1").arg(device + 1));
    // No question or refusal is raised.
    QTRY_VERIFY_WITH_TIMEOUT(!m_client->find("sg_alert")->property("isShow").toBool(), kWait);

    // The device menu tells how the device is reached.
    QObject* menu = page->findChild<QObject*>(QStringLiteral("deviceRightMenuView"));
    QVERIFY(menu);
    QMetaObject::invokeMethod(menu, "open");
    QTRY_VERIFY_WITH_TIMEOUT(menu->property("opened").toBool(), kWait);
    auto* stateView = menu->findChild<QQuickItem*>(QStringLiteral("networkStateView"));
    QVERIFY(stateView);
    QCOMPARE(stateView->property("text").toString(), reached);
    QCOMPARE(menu->findChild<QQuickItem*>(QStringLiteral("deviceMenuName"))->property("text").toString(),
             QStringLiteral("Family storage %1").arg(device + 1));

    // The home page's all-files entry is chosen: the All page lists the root
    // of the device's first disk.
    auto* home = page->findChild<QQuickItem*>(QStringLiteral("homePage"));
    QVERIFY(home);
    QQuickItem* all = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((all = page->findChild<QQuickItem*>(QStringLiteral("allPage"))), kWait);
    const auto shownRows = [all] {
        QObject* panel = all->property("dataPanel").value<QObject*>();
        auto* list = panel ? qobject_cast<QAbstractItemModel*>(panel->property("ml").value<QObject*>()) : nullptr;
        return list ? list->rowCount() : 0;
    };
    QTRY_VERIFY_WITH_TIMEOUT(shownRows() > 0, kWait);
    QTRY_VERIFY_WITH_TIMEOUT(!tab->deviceSize().property("totalSize").toString().contains(QLatin1String("--")), kWait);

    QStringList ids;
    for (const QString& text : ShownItems::texts(m_client->window->contentItem())) {
        if (kMessageId.match(text).hasMatch())
            ids << text;
    }
    QVERIFY2(ids.isEmpty(), qPrintable(ids.join(", ")));
    saveShot(QStringLiteral("device_tab_%1_%2.png").arg(language).arg(device == 0 ? "lan" : "relay"));

    // A page not in this version yet says so in words.
    QMetaObject::invokeMethod(home, "choose", Q_ARG(QVariant, QStringLiteral("later")),
                              Q_ARG(QVariant, QStringLiteral("LaterPage")), Q_ARG(QVariant, QStringLiteral("Later")));
    QTRY_VERIFY(page->findChild<QQuickItem*>(QStringLiteral("comingPage")));
}

void TestDeviceTab::navigationNamesFitTheirColumn_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("en") << "en";
    QTest::newRow("zh_CN") << "zh_CN";
}

void TestDeviceTab::navigationNamesFitTheirColumn()
{
    QFETCH(QString, language);
    QVERIFY(load(language));
    // A local login shows the "Local Network" entry.
    m_client->sdk->setIsLocalLogin(true);
    QMetaObject::invokeMethod(m_client->window, "login");
    QVERIFY(QTest::qWaitForWindowExposed(m_client->window));
    QObject* local = m_client->find("localEntry");
    QVERIFY(local);
    QTRY_VERIFY(local->property("visible").toBool());
    QList<QObject*> entries{local, m_client->find("extlinkEntry")};
    m_client->sdk->setIsLocalLogin(false);
    signIn();
    QObject* page = openDevice(0);
    QVERIFY(page);
    for (const char* name : {"homeEntry", "shareEntry", "transferEntry", "publicEntry"})
        entries << page->findChild<QObject*>(QLatin1String(name));
    for (QObject* entry : entries) {
        QVERIFY(entry);
        auto* label = entry->property("label").value<QQuickItem*>();
        QVERIFY(label);
        const QString text = label->property("text").toString();
        QVERIFY2(!label->property("truncated").toBool(), qPrintable(text));
        QVERIFY2(label->property("lineCount").toInt() <= 2, qPrintable(text));
        // The name stays inside its entry.
        auto* item = qobject_cast<QQuickItem*>(entry);
        const QRectF box = label->mapRectToItem(item, QRectF(0, 0, label->width(), label->property("contentHeight").toReal()));
        QVERIFY2(box.top() >= 0 && box.bottom() <= item->height() + 0.5, qPrintable(text));
    }
}

void TestDeviceTab::buttonTextsFitTheSmallestWindow_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("en") << "en";
    QTest::newRow("zh_CN") << "zh_CN";
}

// At the window's smallest size every button of the pages shows its whole
// text: the welcome page's links area, the device's home, recycle bin,
// share, transfer and device pages, and the settings dialog.
void TestDeviceTab::buttonTextsFitTheSmallestWindow()
{
    QFETCH(QString, language);
    QVERIFY(load(language));
    QQuickWindow* w = m_client->window;
    QCOMPARE(w->minimumSize(), QSize(1000, 650));
    w->resize(1000, 650);
    signIn();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QStringList cut;
    // The picture first: drawing it settles the layout the check reads.
    auto look = [&](const QString& stop) {
        saveShot(QStringLiteral("fit_%1_%2.png").arg(language, stop));
        for (const QString& text : ShownItems::cutButtonTexts(w->contentItem()))
            cut << stop + QStringLiteral(": ") + text;
    };

    QObject* welcome = m_client->find("welcomePage");
    QVERIFY(welcome);
    QMetaObject::invokeMethod(welcome, "showExtlink");
    QTRY_VERIFY(shownItem("addButton"));
    look(QStringLiteral("links"));
    QObject* settings = m_client->find("settingsDialog");
    QVERIFY(settings);
    QMetaObject::invokeMethod(settings, "show");
    QTRY_VERIFY(settings->property("visible").toBool());
    look(QStringLiteral("settings"));
    QMetaObject::invokeMethod(settings, "close");
    QTRY_VERIFY(!settings->property("visible").toBool());

    QObject* page = openDevice(0);
    QVERIFY(page);
    QObject* panel = allPanel(page);
    QVERIFY(panel);
    look(QStringLiteral("home"));
    // A file in the recycle bin, for its context menu.
    const QString binned = QStringLiteral("fit-%1.txt").arg(language);
    QVERIFY(m_sim.writeDeviceFile(0, binned, "in the bin"));
    QMetaObject::invokeMethod(shownList(panel), "refreshData");
    QTRY_VERIFY_WITH_TIMEOUT(rowNamed(shownList(panel), binned) >= 0, kWait);
    QMetaObject::invokeMethod(shownList(panel), "singleSelect", Q_ARG(int, rowNamed(shownList(panel), binned)),
                              Q_ARG(bool, false));
    QMetaObject::invokeMethod(shownList(panel), "fileDelete");
    QTRY_VERIFY_WITH_TIMEOUT(!m_sim.deviceFileExists(0, binned), kWait);
    QObject* home = page->findChild<QObject*>(QStringLiteral("homePage"));
    QVERIFY(home);
    QMetaObject::invokeMethod(home, "choose", Q_ARG(QVariant, "recycle"), Q_ARG(QVariant, "RecyclePage"),
                              Q_ARG(QVariant, "Recycle"));
    QTRY_VERIFY(shownItem("recyclePage"));
    QQuickItem* cell = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((cell = shownCell(binned)), kWait);
    const QPointF centre = cell->mapToScene(QPointF(cell->width() / 2, cell->height() / 2));
    QTest::mouseClick(w, Qt::RightButton, Qt::NoModifier, centre.toPoint());
    QTRY_VERIFY(ShownItems::first(w->contentItem(), [](QQuickItem* item) {
        return item->property("text").toString() == QLatin1String("Delete Permanently")
            || item->property("text").toString() == QStringLiteral("彻底删除");
    }));
    look(QStringLiteral("recycle"));
    for (QObject* menu : page->findChildren<QObject*>()) {
        if (menu->inherits("QQuickMenu") && menu->property("opened").toBool())
            QMetaObject::invokeMethod(menu, "close");
    }
    QTRY_VERIFY(!ShownItems::first(w->contentItem(), [](QQuickItem* item) { return item->inherits("QQuickMenuItem"); }));
    const QList<QPair<const char*, const char*>> tabs{
        {"showShare", "sharePage"}, {"showTransfer", "transferPage"}, {"showDeviceManager", "devicePage"}};
    for (const auto& tab : tabs) {
        QMetaObject::invokeMethod(page, tab.first);
        QTRY_VERIFY(shownItem(tab.second));
        look(QString::fromLatin1(tab.second));
    }
    QVERIFY2(cut.isEmpty(), qPrintable(QStringLiteral("\n") + cut.join(QLatin1Char('\n'))));
}

void TestDeviceTab::closingTheTabEndsItsSession()
{
    QVERIFY(load(QStringLiteral("en")));
    signIn();
    QObject* first = openDevice(0);
    QObject* second = openDevice(1);
    QVERIFY(first && second);
    QPointer<ZandorilTab> firstTab = first->property("session").value<ZandorilTab*>();
    QPointer<ZandorilTab> secondTab = second->property("session").value<ZandorilTab*>();
    QVERIFY(firstTab && secondTab && firstTab != secondTab);
    QObject* layout = m_client->find("mainLayout");
    QVERIFY(layout);
    QMetaObject::invokeMethod(layout, "closePage", Q_ARG(QVariant, m_sim.deviceId(0)));
    QTRY_VERIFY_WITH_TIMEOUT(firstTab.isNull(), kWait);
    QVERIFY(secondTab);
    QTRY_COMPARE_WITH_TIMEOUT(secondTab->netState(), int(ZandorilTab::NetRemote), kWait);
    // Opening the device again gives a new session that connects.
    QObject* again = openDevice(0);
    QVERIFY(again);
    auto* tab = again->property("session").value<ZandorilTab*>();
    QTRY_COMPARE_WITH_TIMEOUT(tab->netState(), int(ZandorilTab::NetLocal), kWait);
}

// The picture viewer is a window of its own: a device tab makes it the first
// time a picture is opened, and it shows that picture.
void TestDeviceTab::viewerComesWithTheFirstOpenedPicture()
{
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    QByteArray png;
    QBuffer buffer(&png);
    QVERIFY(buffer.open(QIODevice::WriteOnly) && picture.save(&buffer, "PNG"));
    QVERIFY(m_sim.writeDeviceFile(0, QStringLiteral("Viewed.png"), png));
    QVERIFY(load(QStringLiteral("en")));
    signIn();
    QObject* page = openDevice(0);
    QVERIFY(page);
    QQuickItem* all = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((all = page->findChild<QQuickItem*>(QStringLiteral("allPage"))), kWait);
    QObject* panel = nullptr;
    QAbstractItemModel* list = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((panel = all->property("dataPanel").value<QObject*>())
                                 && (list = qobject_cast<QAbstractItemModel*>(panel->property("ml").value<QObject*>()))
                                 && list->rowCount() > 0,
                             kWait);
    QVERIFY(!page->findChild<QQuickWindow*>(QStringLiteral("picturePreview")));
    QVERIFY(!page->findChild<QQuickWindow*>(QStringLiteral("videoPlayer")));

    int row = -1;
    for (int i = 0; i < list->rowCount() && row < 0; ++i) {
        QVariantMap entry;
        QMetaObject::invokeMethod(list, "get", Q_RETURN_ARG(QVariantMap, entry), Q_ARG(int, i));
        if (entry.value("name").toString() == QLatin1String("Viewed.png"))
            row = i;
    }
    QVERIFY(row >= 0);
    QVERIFY(QMetaObject::invokeMethod(list, "singleSelect", Q_ARG(int, row), Q_ARG(bool, true)));
    QVERIFY(QMetaObject::invokeMethod(panel, "fileOpen"));
    auto* viewer = page->findChild<QQuickWindow*>(QStringLiteral("picturePreview"));
    QVERIFY(viewer);
    QTRY_VERIFY(viewer->isVisible());
    QObject* shown = viewer->property("listModel").value<QObject*>();
    QVERIFY(shown);
    QCOMPARE(shown->property("currentInfo").toMap().value("name").toString(), QStringLiteral("Viewed.png"));
    viewer->close();
}

// The device's copy notice floats at the page's bottom right: it covers neither
// the selection's tool bar nor the count bar of the list.
void TestDeviceTab::copyNoticeLeavesTheToolBarFree()
{
    QVERIFY(load(QStringLiteral("en")));
    signIn();
    QObject* page = openDevice(0);
    QVERIFY(page);
    QQuickItem* all = nullptr;
    QObject* panel = nullptr;
    QAbstractItemModel* list = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((all = page->findChild<QQuickItem*>(QStringLiteral("allPage")))
                                 && (panel = all->property("dataPanel").value<QObject*>())
                                 && (list = qobject_cast<QAbstractItemModel*>(panel->property("ml").value<QObject*>()))
                                 && list->rowCount() > 0,
                             kWait);
    const auto shownOfType = [page](const char* type) -> QQuickItem* {
        for (QQuickItem* item : page->findChildren<QQuickItem*>())
            if (QString::fromLatin1(item->metaObject()->className()).startsWith(QLatin1String(type))
                && item->isVisible())
                return item;
        return nullptr;
    };
    // The sample device has a failed copy: the notice shows after connecting.
    QQuickItem* notice = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((notice = shownOfType("FileCopyView")), kWait);
    QVERIFY(QMetaObject::invokeMethod(list, "singleSelect", Q_ARG(int, 0), Q_ARG(bool, false)));
    QQuickItem* toolBar = nullptr;
    QTRY_VERIFY((toolBar = shownOfType("AllPopupMenu")));
    QQuickItem* countBar = shownOfType("CellStatusBar");
    QVERIFY(countBar);
    const auto sceneRect = [](QQuickItem* item) { return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())); };
    const QRectF noticeRect = sceneRect(notice);
    QVERIFY2(!noticeRect.intersects(sceneRect(toolBar)), "the copy notice covers the tool bar");
    QVERIFY2(!noticeRect.intersects(sceneRect(countBar)), "the copy notice covers the count bar");
    QVERIFY(m_client->window->contentItem()->boundingRect().contains(noticeRect));
    saveShot(QStringLiteral("device_tab_copy_notice.png"));
}

void TestDeviceTab::uploadThroughTheChoosers_data()
{
    QTest::addColumn<QString>("entry");       // the upload menu's entry
    QTest::addColumn<QStringList>("chosen");  // what the chooser answers, under the local folder
    QTest::addColumn<QStringList>("landed");  // local file -> its place under Documents on the device
    QTest::newRow("files") << "upFileEntry" << QStringList{"pick/alpha.txt", "pick/beta.bin"}
                           << QStringList{"pick/alpha.txt", "alpha.txt", "pick/beta.bin", "beta.bin"};
    QTest::newRow("a folder") << "upFolderEntry" << QStringList{"album/trip"}
                              << QStringList{"album/trip/x.txt", "trip/x.txt", "album/trip/deep/y.txt", "trip/deep/y.txt"};
}

// The upload menu of a device page: the chooser (answered through its test
// seam), the destination picker "Storage To:" where the user points at a
// folder, then the queue; the files land in that folder, byte for byte.
void TestDeviceTab::uploadThroughTheChoosers()
{
    QFETCH(QString, entry);
    QFETCH(QStringList, chosen);
    QFETCH(QStringList, landed);
    QTemporaryDir local;
    QVERIFY(local.isValid());
    QHash<QString, QByteArray> contents;
    for (int i = 0; i < landed.size(); i += 2) {
        const QByteArray bytes = QByteArray(1000 + i * 300, char('k' + i)) + landed.at(i).toUtf8();
        QVERIFY(QDir().mkpath(QFileInfo(local.filePath(landed.at(i))).path()));
        QFile file(local.filePath(landed.at(i)));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        contents.insert(landed.at(i + 1), bytes);
    }
    QStringList answer;
    for (const QString& path : chosen)
        answer << local.filePath(path);

    QVERIFY(load(QStringLiteral("en")));
    signIn();
    QObject* page = openDevice(0);
    QVERIFY(page);
    QVERIFY(allPanel(page));
    click(shownItem("uploadMenu"));
    QQuickItem* choice = nullptr;
    QTRY_VERIFY((choice = shownItem(qPrintable(entry))));
    qputenv("ZR_CHOOSER_ANSWER", answer.join(QDir::listSeparator()).toUtf8());
    click(choice);
    auto* picker = page->findChild<QObject*>(QStringLiteral("folderPicker"));
    QVERIFY(picker);
    QTRY_VERIFY(picker->property("visible").toBool());
    qunsetenv("ZR_CHOOSER_ANSWER");
    QCOMPARE(picker->property("title").toString(), QStringLiteral("Storage To:"));

    // The user opens "Documents" in the picker and confirms.
    QObject* tree = picker->property("tree").value<QObject*>();
    auto* treeView = qobject_cast<QQuickItem*>(picker->findChild<QObject*>(QStringLiteral("pickerTree")));
    QVERIFY(tree && treeView);
    auto* folders = qobject_cast<QAbstractItemModel*>(treeView->property("model").value<QObject*>());
    QVERIFY(folders);
    int documents = -1;
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            for (int i = 0; i < folders->rowCount(); ++i) {
                if (folders->data(folders->index(i, 0), folders->roleNames().key("$FileName")).toString()
                    == QLatin1String("Documents"))
                    documents = i;
            }
            return documents >= 0;
        }(),
        kWait);
    QQuickItem* cell = nullptr;
    QTRY_VERIFY(QMetaObject::invokeMethod(treeView, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, cell),
                                          Q_ARG(int, documents))
                && cell && cell->isVisible());
    click(cell);
    QTRY_COMPARE(tree->property("hasSelect").toBool(), true);
    click(shownItem("pickerOk"));
    QTRY_VERIFY(!picker->property("visible").toBool());

    for (auto it = contents.cbegin(); it != contents.cend(); ++it)
        QTRY_COMPARE_WITH_TIMEOUT(m_sim.readDeviceFile(0, "Documents/" + it.key()), it.value(), kWait);
    QVERIFY(m_sim.requests(QStringLiteral("createExternalDirs")).isEmpty());
}

// Files and a folder dropped on an opened folder go into that folder (not to
// outside storage of the same name), and show in it once uploaded.
void TestDeviceTab::dropIntoAnOpenFolderLandsThere()
{
    QTemporaryDir local;
    QVERIFY(local.isValid());
    const QByteArray single("dropped on the folder\n");
    const QByteArray nested(5000, 'n');
    QVERIFY(QDir().mkpath(local.filePath("Scans/2024")));
    for (const auto& [path, bytes] : {std::pair<QString, QByteArray>{"dropped.txt", single},
                                      std::pair<QString, QByteArray>{"Scans/2024/page.bin", nested}}) {
        QFile file(local.filePath(path));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    }
    QObject* page = nullptr;
    QObject* panel = openDeviceFolder(QStringLiteral("Documents"), QStringLiteral("readme.txt"), page);
    QVERIFY(panel);
    QVERIFY(QTest::qWaitForWindowExposed(m_client->window));
    QVERIFY(m_sim.clearRequests());

    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(local.filePath("dropped.txt")), QUrl::fromLocalFile(local.filePath("Scans"))});
    auto* all = page->findChild<QQuickItem*>(QStringLiteral("allPage"));
    const QPoint at = all->mapToScene(QPointF(all->width() / 2, all->height() / 2)).toPoint();
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(m_client->window, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(m_client->window, &move);
    QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(m_client->window, &drop);

    QTRY_COMPARE_WITH_TIMEOUT(m_sim.readDeviceFile(0, "Documents/dropped.txt"), single, kWait);
    QTRY_COMPARE_WITH_TIMEOUT(m_sim.readDeviceFile(0, "Documents/Scans/2024/page.bin"), nested, kWait);
    QVERIFY(!QFileInfo::exists(m_sim.deviceRoot(0) + "/storage/Documents"));
    QVERIFY(m_sim.requests(QStringLiteral("createExternalDirs")).isEmpty());
    // No picker was asked for: the folder shown is the destination.
    QVERIFY(!page->findChild<QObject*>(QStringLiteral("folderPicker"))->property("visible").toBool());
    // The folder shows what came in.
    QTRY_VERIFY_WITH_TIMEOUT(rowNamed(shownList(panel), "dropped.txt") >= 0 && rowNamed(shownList(panel), "Scans") >= 0,
                             kWait);
}

// The upload menu of a page that shows a folder: the chosen file goes into
// that folder, as a drop there would, without asking for a destination.
void TestDeviceTab::uploadMenuInAnOpenFolderLandsThere()
{
    QTemporaryDir local;
    QVERIFY(local.isValid());
    const QByteArray bytes("chosen in the open folder\n");
    QFile file(local.filePath("chosen.txt"));
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    file.close();
    QObject* page = nullptr;
    QObject* panel = openDeviceFolder(QStringLiteral("Documents"), QStringLiteral("readme.txt"), page);
    QVERIFY(panel);

    click(shownItem("uploadMenu"));
    QQuickItem* choice = nullptr;
    QTRY_VERIFY((choice = shownItem("upFileEntry")));
    qputenv("ZR_CHOOSER_ANSWER", local.filePath("chosen.txt").toUtf8());
    click(choice);
    QTRY_COMPARE_WITH_TIMEOUT(m_sim.readDeviceFile(0, "Documents/chosen.txt"), bytes, kWait);
    qunsetenv("ZR_CHOOSER_ANSWER");
    QVERIFY(!page->findChild<QObject*>(QStringLiteral("folderPicker"))->property("visible").toBool());
    QTRY_VERIFY_WITH_TIMEOUT(rowNamed(shownList(panel), "chosen.txt") >= 0, kWait);
}

void TestDeviceTab::playerStreamsFromTheDevice_data()
{
    QTest::addColumn<bool>("refused");
    QTest::newRow("plays") << false;
    QTest::newRow("the device refuses the file") << true;
}

// A video opened on a device page plays through that device's session (its
// bytes come from the device, no share link is asked for); one that cannot
// start ends in a message the user sees instead of a black picture.
void TestDeviceTab::playerStreamsFromTheDevice()
{
    QFETCH(bool, refused);
    QFile clip(QStringLiteral(ZR_FIXTURES_DIR "/media/clip.mp4"));
    QVERIFY(clip.open(QIODevice::ReadOnly));
    QVERIFY(m_sim.writeDeviceFile(0, QStringLiteral("Videos/Harbour.mp4"), clip.readAll()));
    QObject* page = nullptr;
    QObject* panel = openDeviceFolder(QStringLiteral("Videos"), QStringLiteral("Harbour.mp4"), page);
    QVERIFY(panel);
    QVERIFY(m_sim.clearRequests());
    if (refused) {
        DeviceSimFixture::Fault fault;
        fault.path = QStringLiteral("/netsdk/file");
        fault.count = -1;
        fault.hasCode = true;
        fault.code = 404;
        fault.info = QStringLiteral("no such file");
        QVERIFY(m_sim.scriptFault(fault));
    }
    openRow(panel, QStringLiteral("Harbour.mp4"));
    auto* window = page->findChild<QQuickWindow*>(QStringLiteral("videoPlayer"));
    QVERIFY(window);
    QTRY_VERIFY(window->isVisible());
    QCOMPARE(window->property("zrTab").value<QObject*>(), page->property("session").value<QObject*>());
    auto* player = window->findChild<ZrMediaPlayer*>(QStringLiteral("mediaPlayer"));
    QVERIFY(player);
    // No sound card on a test machine.
    player->setProperty("ao", QStringLiteral("null"));
    if (refused) {
        QQuickItem* message = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((message = window->findChild<QQuickItem*>(QStringLiteral("mediaError")))
                                     && message->isVisible(),
                                 kWait);
        QVERIFY(!message->property("text").toString().isEmpty());
        QVERIFY(!window->findChild<QQuickItem*>(QStringLiteral("mediaLoading"))->isVisible());
    }
    const auto fromDevice = [this] {
        for (const QJsonValue& request : m_sim.requests(QString(), QStringLiteral("/netsdk/file")))
            if (request.toObject().value("deviceId").toString() == m_sim.deviceId(0))
                return true;
        return false;
    };
    QTRY_VERIFY_WITH_TIMEOUT(fromDevice(), kWait);
    if (!refused)
        QVERIFY(player->property("error").toString().isEmpty());
    QVERIFY(m_sim.requests(QStringLiteral("deviceShareGetToken")).isEmpty());
    player->stop();
    window->close();
    QVERIFY(m_sim.clearFaults());
}

// A click on a row selects it when it is made: a download asked for at once
// after it carries that row alone, not the row selected before, and once the
// download is queued nothing is left selected.
void TestDeviceTab::clickedRowIsWhatTheNextDownloadTakes()
{
    const QString downloads = m_data.filePath(QStringLiteral("clicked"));
    QVERIFY(QDir().mkpath(downloads));
    QObject* page = nullptr;
    QObject* panel = openDeviceFolder(QStringLiteral("Documents"), QStringLiteral("notes.md"), page);
    QVERIFY(panel);
    m_client->sdk->setSavePath(downloads, true);
    QAbstractItemModel* list = shownList(panel);
    // The folder's level has moved in (a moving stack takes no clicks).
    QTRY_VERIFY(shownCell(QStringLiteral("readme.txt")) && shownCell(QStringLiteral("notes.md"))
                && !ShownItems::first(m_client->window->contentItem(), [](QQuickItem* item) {
                       return item->inherits("QQuickStackView") && item->property("busy").toBool();
                   }));
    click(shownCell(QStringLiteral("readme.txt")));
    QTRY_COMPARE(list->property("selectNum").toLongLong(), qint64(1));
    QVERIFY(shownCell(QStringLiteral("readme.txt"))->property("selected").toBool());

    // The other file is clicked and downloaded straight away.
    click(shownCell(QStringLiteral("notes.md")));
    QVERIFY(QMetaObject::invokeMethod(panel, "fileDownload"));
    QQuickItem* ok = shownItem("downFolderOk");
    QVERIFY(ok);
    click(ok);
    QTRY_COMPARE_WITH_TIMEOUT(QDir(downloads).entryList(QDir::Files), QStringList{"notes.md"}, kWait);
    auto* tab = page->findChild<ZandorilTab*>();
    QVERIFY(tab);
    QTRY_COMPARE_WITH_TIMEOUT(tab->property("downTaskNum").toInt(), 0, kWait);
    QCOMPARE(QDir(downloads).entryList(QDir::Files), QStringList{"notes.md"});
    // The queue's answer (it may come after the file) empties the selection.
    QTRY_COMPARE_WITH_TIMEOUT(list->property("selectNum").toLongLong(), qint64(0), kWait);
}

QTEST_MAIN(TestDeviceTab)
#include "tst_devicetab.moc"

// Roads through the files of a device in the client's real main window
// (qrc:/main.qml with the application object) against the test device server
// with its sample folders, under Xvfb, driven only by clicks, keys and
// answered dialogs: a download the device runs itself, into a folder whose
// id lies above 2^32; a share link made while the folder reloads under the
// open dialog. Screenshots go to $ZR_TEST_ARTIFACTS (e2e_roads_*.png).
#include "clientwindow.h"
#include "devicesimfixture.h"
#include "windowuser.h"

#include "models/user/cconfig.h"
#include "utils/memorycredentialstore.h"
#include "zrresources.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTranslator>
#include <QtQuick/QQuickItem>
#include <QtTest/QtTest>

#include <memory>

namespace {

constexpr int kWait = WindowUser::kWaitMs;

class Client : public ClientWindow {
public:
    ~Client() { QCoreApplication::removeTranslator(&translator); }
    bool start()
    {
        if (!load())
            return false;
        sdk->loadLanguage(&translator);
        user.window = window;
        return QTest::qWaitForWindowExposed(window);
    }
    QString page() const
    {
        QObject* loaded = find("root_loader")->property("item").value<QObject*>();
        return loaded ? loaded->objectName() : QString();
    }
    QTranslator translator;
    WindowUser user;
};

QJsonObject bodyOf(const QJsonValue& request)
{
    return QJsonDocument::fromJson(request.toObject().value("body").toString().toUtf8()).object();
}

} // namespace

class TestFileRoads : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void signInAndOpenTheDevice();
    void addADeviceDownloadIntoAWideFolder();
    void createAShareLinkWhileTheFolderReloads();

private:
    WindowUser& user() { return m_client->user; }
    QQuickItem* currentView();
    QQuickItem* row(const QString& name);
    bool settled();
    bool openFolder(const QString& name);
    bool selectRow(const QString& name);
    void shot(const QString& name) { user().shot(QStringLiteral("e2e_roads_") + name); }

    QTemporaryDir m_data;
    DeviceSimFixture m_sim;
    MemoryCredentialStore m_store;
    std::unique_ptr<Client> m_client;
};

void TestFileRoads::initTestCase()
{
    zrInitResources();
    QVERIFY(m_data.isValid());
    DeviceSimFixture::Options options;
    options.sample = true;
    QVERIFY2(m_sim.start(options), qPrintable(m_sim.errorString()));
    pointClientAt(m_sim, m_data);
    QSettings ini(m_data.filePath("config.ini"), QSettings::IniFormat);
    ini.setValue("Environment/Lang", "en");
    ini.setValue("Environment/UdpBroadcastAddress", "127.0.0.1");
    ini.setValue("Environment/UdpLocalPort", 0);
    ini.setValue("Environment/UdpDevicePort", m_sim.udpPort());
    ini.sync();
    CredentialStore::setInstance(&m_store);
    QCOMPARE(m_sim.control("account/trust", {{"deviceKey", CConfig().deviceUUID()}}).value("code").toInt(), 1);
    m_client.reset(new Client());
    QVERIFY(m_client->start());
}

void TestFileRoads::cleanup()
{
    if (QTest::currentTestFailed()) {
        shot(QStringLiteral("failed_") + QLatin1String(QTest::currentTestFunction()));
        user().key(Qt::Key_Escape);
    }
}

void TestFileRoads::cleanupTestCase()
{
    m_client.reset();
    CredentialStore::setInstance(nullptr);
}

QQuickItem* TestFileRoads::currentView()
{
    QQuickItem* top = nullptr;
    for (QQuickItem* i : user().shown()) {
        if (WindowUser::isType(i, "AllDataView"))
            top = i;
    }
    return top;
}

QQuickItem* TestFileRoads::row(const QString& name)
{
    QQuickItem* view = currentView();
    for (QQuickItem* i : view ? PageHost::itemsUnder(view) : QList<QQuickItem*>()) {
        if (i->isVisible() && (WindowUser::isType(i, "CellListItem") || WindowUser::isType(i, "CellGridItem"))
            && i->property("fileName").toString() == name)
            return i;
    }
    return nullptr;
}

bool TestFileRoads::settled()
{
    return QTest::qWaitFor([&] {
        int views = 0;
        for (QQuickItem* i : user().shown())
            views += WindowUser::isType(i, "AllDataView") ? 1 : 0;
        return views == 1 && !user().busy();
    }, kWait);
}

bool TestFileRoads::openFolder(const QString& name)
{
    QQuickItem* before = currentView();
    if (!QTest::qWaitFor([&] { return user().doubleClick(row(name)); }, kWait))
        return false;
    return QTest::qWaitFor([&] { return currentView() != before; }, kWait) && settled();
}

bool TestFileRoads::selectRow(const QString& name)
{
    QQuickItem* target = user().await([&] { return row(name); });
    return target && user().click(target)
        && QTest::qWaitFor([&] { return row(name) && row(name)->property("selected").toBool(); }, kWait);
}

// The account page: phone and password, then the device's tab.
void TestFileRoads::signInAndOpenTheDevice()
{
    WindowUser& u = user();
    QTRY_COMPARE_WITH_TIMEOUT(m_client->page(), QStringLiteral("loginPage"), kWait);
    QVERIFY(u.click(u.awaitNamed("accountTab")));
    QVERIFY(u.type(u.awaitNamed("accountField"), m_sim.demoPhone()));
    QVERIFY(u.type(u.named("passwordField"), m_sim.demoPassword()));
    QVERIFY(u.click(u.named("loginButton")));
    QTRY_COMPARE_WITH_TIMEOUT(m_client->page(), QStringLiteral("mainLayout"), kWait);
    QVERIFY(QTest::qWaitFor([&] { return u.doubleClick(u.named("deviceCell")); }, kWait));
    QVERIFY(u.awaitNamed("homePage"));
    QVERIFY(u.await([&] { return row(QStringLiteral("Documents")); }) && settled());
}

// Home › BT › Add Task: a link, then "Storage To:" Downloads, whose id the
// device gave above 2^32. The task shows in the list of running tasks.
void TestFileRoads::addADeviceDownloadIntoAWideFolder()
{
    WindowUser& u = user();
    const qint64 downloads = m_sim.fileId(0, QStringLiteral("Downloads"));
    QVERIFY2(downloads > (qint64(1) << 32), qPrintable(QString::number(downloads)));
    m_sim.clearRequests();

    QVERIFY(u.click(u.awaitNamed("hpEntry_smartDown")));
    QVERIFY(u.click(u.awaitNamed("sdAddTaskButton")));
    QVERIFY(u.type(u.awaitNamed("sdLinkArea"), QStringLiteral("https://files.example/get/road.iso?size=4096")));
    shot("bt_link");
    QVERIFY(u.click(u.named("sdAddOk")));

    QQuickItem* ok = u.awaitNamed("pickerOk");
    QVERIFY(ok);
    QQuickItem* folder = u.await([&] {
        return u.first([](QQuickItem* i) {
            return WindowUser::isType(i, "SKFFolderCell") && i->property("dataName").toString() == "Downloads";
        });
    });
    QVERIFY(u.click(folder));
    shot("bt_storage_to");
    QVERIFY(u.click(ok));

    // Sent with the folder's whole id, and the device runs it.
    QTRY_COMPARE_WITH_TIMEOUT(m_sim.requests("bt_AddTask").size(), 1, kWait);
    QCOMPARE(qint64(bodyOf(m_sim.requests("bt_AddTask").first()).value("saveDirId").toDouble()), downloads);
    QQuickItem* task = u.await([&] { return u.withProperty("fileName", QStringLiteral("road.iso")); });
    QVERIFY(task);
    // No refusal said anything.
    QVERIFY(!u.first([](QQuickItem* i) { return i->property("text").toString().contains("cannot"); }));
    shot("bt_task_listed");

    QVERIFY(u.click(u.awaitNamed("hpEntry_all")));
    QVERIFY(u.await([&] { return row(QStringLiteral("Documents")); }) && settled());
}

// A link made from the selection's tool bar, while the folder reloads under
// the open dialog (as it does when an upload ends): the link shares the file
// selected when the dialog opened.
void TestFileRoads::createAShareLinkWhileTheFolderReloads()
{
    WindowUser& u = user();
    QVERIFY(openFolder(QStringLiteral("Documents")));
    QVERIFY(selectRow(QStringLiteral("notes.md")));
    const qint64 notes = m_sim.fileId(0, QStringLiteral("Documents/notes.md"));
    m_sim.clearRequests();

    QVERIFY(u.click(u.await([&] { return u.withProperty("iconName", QStringLiteral("link")); })));
    QVERIFY(u.type(u.awaitNamed("titleField"), QStringLiteral("road notes")));
    // The folder reloads under the dialog: its selection empties.
    QObject* panel = u.ofType("PG_DataPanel");
    QVERIFY(panel);
    QObject* list = panel->property("ml").value<QObject*>();
    QVERIFY(list);
    QVERIFY(QMetaObject::invokeMethod(panel, "refresh"));
    QTRY_COMPARE_WITH_TIMEOUT(m_sim.requests("getDirPath").size(), 1, kWait);
    QTRY_VERIFY_WITH_TIMEOUT(row(QStringLiteral("notes.md")), kWait);
    QCOMPARE(list->property("selectNum").toLongLong(), 0);
    QVERIFY(u.type(u.named("codeField"), QStringLiteral("r0ad")));
    shot("link_after_reload");
    QVERIFY(u.click(u.named("okButton")));
    QTRY_VERIFY_WITH_TIMEOUT(!u.named("titleField"), kWait);

    QTRY_COMPARE_WITH_TIMEOUT(m_sim.requests("createExternalLink").size(), 1, kWait);
    const QJsonObject body = bodyOf(m_sim.requests("createExternalLink").first());
    const QJsonArray resources = body.value("resouces").toArray();
    QCOMPARE(resources.size(), 1);
    QCOMPARE(qint64(resources.first().toObject().value("resId").toDouble()), notes);
    // The toast says it was made, not the device's raw refusal.
    QObject* toast = m_client->find("sg_toast");
    QTRY_COMPARE_WITH_TIMEOUT(toast->property("text").toString(),
                              QStringLiteral("Share link created; its address is on the clipboard"), kWait);
    shot("link_made");

    // The link's page lists it.
    QVERIFY(u.click(u.awaitNamed("hpEntry_extlink")));
    QVERIFY(u.await([&] { return u.withText(QStringLiteral("road notes")); }));
    shot("link_listed");
}

QTEST_MAIN(TestFileRoads)
#include "tst_fileroads.moc"

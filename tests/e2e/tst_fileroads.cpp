// Roads through the files of a device in the client's real main window
// (qrc:/main.qml with the application object) against the test device server
// with its sample folders, under Xvfb, driven only by clicks, keys and
// answered dialogs: a download the device runs itself, into a folder whose
// id lies above 2^32, and a link of blanks refused; a share link made while
// the folder reloads under the open dialog. Screenshots go to $ZR_TEST_ARTIFACTS (e2e_roads_*.png).
#include "roadclient.h"

#include "devicesimfixture.h"
#include "shownitems.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtQuick/QQuickItem>
#include <QtTest/QtTest>

#include <memory>

namespace {

constexpr int kWait = WindowUser::kWaitMs;

QJsonObject bodyOf(const QJsonValue& request)
{
    return QJsonDocument::fromJson(request.toObject().value("body").toString().toUtf8()).object();
}

} // namespace

class TestFileRoads : public RoadTest {
    Q_OBJECT
public:
    TestFileRoads()
        : RoadTest(QStringLiteral("e2e_roads_"))
    {
    }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void signInAndOpenTheDevice();
    void aBlankLinkIsRefused_data();
    void aBlankLinkIsRefused();
    void addADeviceDownloadIntoAWideFolder();
    void createAShareLinkWhileTheFolderReloads();
};

void TestFileRoads::initTestCase()
{
    DeviceSimFixture::Options options;
    options.sample = true;
    QVERIFY(startServer(options));
    QVERIFY(pointClient());
    QVERIFY(startClient());
}

void TestFileRoads::cleanup()
{
    stepEnded();
}

void TestFileRoads::cleanupTestCase()
{
    endRoad();
}

// The account page: phone and password, then the device's tab.
void TestFileRoads::signInAndOpenTheDevice()
{
    QVERIFY(m_client->signIn(m_sim));
    QVERIFY(m_client->openDevice(m_sim.deviceSn(0), QStringLiteral("Documents")));
}

// Home › BT › Add Task with blanks alone for a link: OK says what is missing
// and keeps the dialog; no folder is asked for and nothing reaches the device.
void TestFileRoads::aBlankLinkIsRefused_data()
{
    QTest::addColumn<QString>("typed"); // "\n": Return
    QTest::newRow("spaces") << "   ";
    QTest::newRow("spaces over two lines") << "  \n ";
}

void TestFileRoads::aBlankLinkIsRefused()
{
    QFETCH(QString, typed);
    WindowUser& u = user();
    m_sim.clearRequests();
    QVERIFY(u.click(u.awaitNamed("hpEntry_smartDown")));
    QVERIFY(u.click(u.awaitNamed("sdAddTaskButton")));
    QQuickItem* area = u.awaitNamed("sdLinkArea");
    QVERIFY(area && u.click(area) && QTest::qWaitFor([&] { return u.hasFocus(area); }, kWait));
    for (const QChar ch : typed) {
        if (ch == QLatin1Char('\n'))
            u.key(Qt::Key_Return);
        else
            QTest::keyClick(u.window, ch.toLatin1());
    }
    QTRY_COMPARE_WITH_TIMEOUT(area->property("text").toString(), typed, kWait);
    QVERIFY(u.click(u.named("sdAddOk")));

    // What the window shows next: the refusal, not the folder picker.
    QQuickItem* next = u.await([&] {
        QQuickItem* refusal = u.named("sdLinkRefusal");
        return refusal ? refusal : u.named("pickerOk");
    });
    QVERIFY(next);
    QCOMPARE(next->objectName(), QStringLiteral("sdLinkRefusal"));
    QCOMPARE(next->property("text").toString(),
             QCoreApplication::translate("SD_AddTaskDialog", "Please enter a download link"));
    QVERIFY(u.named("sdLinkArea"));
    shot("bt_blank_link");

    QVERIFY(u.click(u.named("sdAddCancel")));
    QVERIFY(QTest::qWaitFor([&] { return !u.named("sdLinkArea"); }, kWait));
    QVERIFY(!u.named("pickerOk"));
    QVERIFY(m_sim.requests("bt_AddTask").isEmpty());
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
    // The hint of the empty link box is read whole, not cut.
    QQuickItem* area = u.awaitNamed("sdLinkArea");
    QVERIFY(area);
    QQuickItem* hint = ShownItems::first(area, [](QQuickItem* i) {
        return i->property("text").toString().startsWith(QLatin1String("Please enter or paste the download link"));
    });
    QVERIFY(hint);
    QVERIFY2(!hint->property("truncated").toBool(), qPrintable(hint->property("text").toString()));
    QVERIFY(u.type(area, QStringLiteral("https://files.example/get/road.iso?size=4096")));
    shot("bt_link");
    QVERIFY(u.click(u.named("sdAddOk")));

    QVERIFY(files().choose(QString(), QStringLiteral("Downloads")));
    shot("bt_storage_to");
    QVERIFY(files().confirmPick());

    // Sent with the folder's whole id, and the device runs it.
    QTRY_COMPARE_WITH_TIMEOUT(m_sim.requests("bt_AddTask").size(), 1, kWait);
    QCOMPARE(qint64(bodyOf(m_sim.requests("bt_AddTask").first()).value("saveDirId").toDouble()), downloads);
    QQuickItem* task = u.await([&] { return u.withProperty("fileName", QStringLiteral("road.iso")); });
    QVERIFY(task);
    // No refusal said anything.
    QVERIFY(!u.first([](QQuickItem* i) { return i->property("text").toString().contains("cannot"); }));
    shot("bt_task_listed");

    QVERIFY(u.click(u.awaitNamed("hpEntry_all")));
    QVERIFY(files().shows(QStringLiteral("Documents")));
}

// A link made from the selection's tool bar, while the folder reloads under
// the open dialog (as it does when an upload ends): the link shares the file
// selected when the dialog opened.
void TestFileRoads::createAShareLinkWhileTheFolderReloads()
{
    WindowUser& u = user();
    QVERIFY(files().openFolder(QStringLiteral("Documents")));
    QVERIFY(files().selectRow(QStringLiteral("notes.md")));
    const qint64 notes = m_sim.fileId(0, QStringLiteral("Documents/notes.md"));
    m_sim.clearRequests();

    QVERIFY(u.click(files().toolButton(QStringLiteral("link"))));
    QVERIFY(u.type(u.awaitNamed("titleField"), QStringLiteral("road notes")));
    // The folder reloads under the dialog: its selection empties.
    QObject* panel = u.ofType("PG_DataPanel");
    QVERIFY(panel);
    QObject* list = panel->property("ml").value<QObject*>();
    QVERIFY(list);
    QVERIFY(QMetaObject::invokeMethod(panel, "refresh"));
    QTRY_COMPARE_WITH_TIMEOUT(m_sim.requests("getDirPath").size(), 1, kWait);
    QTRY_VERIFY_WITH_TIMEOUT(files().row(QStringLiteral("notes.md")), kWait);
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

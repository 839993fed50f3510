// Roads where the window showed a wrong value, in the client's real main window
// (qrc:/main.qml with the application object, as the entry point builds them)
// against the test device server with its sample folders, under Xvfb, driven
// only by clicks and keys: the size of a finished folder, the copy notice of
// each device's own tab, the badge of an attached USB disk, and the file
// counts of the labels after their files changed. Each step leans on the ones
// before it and they run in order. Screenshots go to $ZR_TEST_ARTIFACTS
// (e2e_values_<step>.png, e2e_values_failed_<step>.png when a step failed).
#include "queuedspy.h"
#include "roadclient.h"

#include "devicesimfixture.h"
#include "utils/utils.h"

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QPointer>
#include <QtQuick/QQuickItem>
#include <QtTest/QtTest>

#include <memory>

namespace {

constexpr int kWait = WindowUser::kWaitMs;

qint64 bytesUnder(const QString& root)
{
    qint64 total = 0;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        total += it.fileInfo().size();
    }
    return total;
}

} // namespace

class TestValueRoads : public RoadTest {
    Q_OBJECT
public:
    TestValueRoads()
        : RoadTest(QStringLiteral("e2e_values_"))
    {
    }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void signInAndOpenTheFirstDevice();
    void finishedFolderShowsItsSize();
    void usbBadgeSaysADiskIsPluggedIn();
    void labelCountsFollowTheirFiles();
    void eachTabShowsItsOwnCopyNotice();

private:
    // A row of the file list on top (the view pushed last) of a data-view type.
    QQuickItem* row(const char* type, const QString& name)
    {
        return FilePages::rowUnder(m_client->files.view(type), name);
    }
    QString rowSize(const char* type, const QString& name);
    // Only this row of the list on top selected.
    bool selectRow(const char*, const QString& name) { return m_client->files.selectRow(name); }
    QQuickItem* toolButton(const QString& icon) { return m_client->files.toolButton(icon); }
    // A click while a view waits under its busy view, on what lies outside it.
    bool clickUnderWay(QQuickItem* item);
    // The first device's next answer with its labels waits until released by name.
    bool holdLabelList(const QString& name);
    // Runs the action once the toast shown before has gone, and gives the text
    // of the next toast when it is a success (empty: none came, or no success).
    QString successToastOf(const std::function<bool()>& action);
    // The device's tab, opened from the home tab's device list or shown.
    bool openDevice(int index) { return m_client->openDevice(m_sim.deviceSn(index)); }
    QQuickItem* tabOf(int index);
};

void TestValueRoads::initTestCase()
{
    DeviceSimFixture::Options options;
    options.devices = 2;
    options.sample = true;
    QVERIFY(startServer(options));
    // The first device's safe box has its password: a label may move into it.
    QCOMPARE(m_sim.control("safebox/password", {{"deviceId", m_sim.deviceId(0)}, {"password", "2468"}})
                 .value("code").toInt(),
             1);
    QVERIFY(pointClient(m_local.filePath("downloads")));
    QVERIFY(startClient());
}

void TestValueRoads::cleanup()
{
    stepEnded();
}

void TestValueRoads::cleanupTestCase()
{
    endRoad();
}

QString TestValueRoads::rowSize(const char* type, const QString& name)
{
    QQuickItem* r = row(type, name);
    return r ? r->property("fileSize").toString() : QString();
}

bool TestValueRoads::clickUnderWay(QQuickItem* item)
{
    const QPointer<QQuickItem> target(item);
    if (!target || !user().drawn() || !target)
        return false;
    QTest::mouseClick(user().window, Qt::LeftButton, Qt::NoModifier, user().centre(target));
    return true;
}

bool TestValueRoads::holdLabelList(const QString& name)
{
    DeviceSimFixture::Fault hold;
    hold.command = QStringLiteral("getLabelList2");
    hold.deviceIndex = 0;
    hold.holdName = name;
    return m_sim.scriptFault(hold);
}

QString TestValueRoads::successToastOf(const std::function<bool()>& action)
{
    const QString success = QStringLiteral("success: ");
    const QString toast = m_client->toasts->firstAfter(action);
    return toast.startsWith(success) ? toast.mid(success.size()) : QString();
}

QQuickItem* TestValueRoads::tabOf(int index)
{
    return user().first([&](QQuickItem* i) {
        return WindowUser::isType(i, "SKTabButton2") && i->property("deviceId").toString() == m_sim.deviceId(index);
    });
}

void TestValueRoads::signInAndOpenTheFirstDevice()
{
    WindowUser& u = user();
    QVERIFY(m_client->signIn(m_sim));
    QTRY_COMPARE_WITH_TIMEOUT(u.allNamed("deviceCell").size(), 2, kWait);
    QVERIFY(openDevice(0));
    QVERIFY(u.await([&] { return row("AllDataView", QStringLiteral("Documents")); }));
}

// A whole folder downloaded: its row of the finished list shows the folder's
// size, not "--".
void TestValueRoads::finishedFolderShowsItsSize()
{
    WindowUser& u = user();
    const QString folder = m_sim.deviceRoot(0) + QStringLiteral("/Documents");
    const QString expected = Utils::fileSizeFormat(bytesUnder(folder));
    QVERIFY(selectRow("AllDataView", QStringLiteral("Documents")));
    QVERIFY(u.click(toolButton(QStringLiteral("download"))));
    QVERIFY(u.click(u.awaitNamed("downFolderOk")));
    const QString local = m_local.filePath("downloads/Documents");
    QTRY_COMPARE_WITH_TIMEOUT(bytesUnder(local), bytesUnder(folder), kWait);

    QVERIFY(u.click(u.awaitNamed("transferEntry")));
    QVERIFY(u.click(u.awaitNamed("ts_tab_finish")));
    const auto finished = [&] {
        return u.first([](QQuickItem* i) {
            return WindowUser::isType(i, "TS_FinishCell") && i->property("fileName").toString() == "Documents";
        });
    };
    QVERIFY(u.await(finished));
    QTRY_COMPARE_WITH_TIMEOUT(finished()->property("fileSize").toString(), expected, kWait);
    // And the row draws it.
    QVERIFY(u.first([&](QQuickItem* i) {
        return i->inherits("QQuickText") && finished()->isAncestorOf(i) && i->property("text").toString() == expected;
    }));
    shot("finished_folder");
    QVERIFY(u.click(u.named("homeEntry")));
    QVERIFY(u.await([&] { return row("AllDataView", QStringLiteral("Documents")); }));
}

// The badge beside USB says that a disk is plugged in while one is, and goes
// when none is.
void TestValueRoads::usbBadgeSaysADiskIsPluggedIn()
{
    WindowUser& u = user();
    QVERIFY(u.click(u.awaitNamed("homeEntry")));
    QQuickItem* usb = u.awaitNamed("hpEntry_usb");
    QVERIFY(usb);
    const auto badge = [&]() -> QString {
        QQuickItem* entry = u.named("hpEntry_usb");
        QQuickItem* text = entry ? u.first([&](QQuickItem* i) {
            return i->inherits("QQuickText") && entry->isAncestorOf(i) && i->parentItem() != entry;
        })
                                 : nullptr;
        return text ? text->property("text").toString() : QString();
    };
    QTRY_COMPARE_WITH_TIMEOUT(badge(), QStringLiteral("Plugged in"), kWait);
    shot("usb_plugged_in");
    // Both outside disks out: the next poll of the device finds none.
    for (const char* kind : {"usb", "sd"}) {
        QCOMPARE(m_sim.control("device/storage", {{"deviceId", m_sim.deviceId(0)}, {"kind", kind}, {"attached", false}})
                     .value("code").toInt(),
                 1);
    }
    QTRY_COMPARE_WITH_TIMEOUT(badge(), QString(), kWait);
    shot("usb_none");
    QCOMPARE(m_sim.control("device/storage", {{"deviceId", m_sim.deviceId(0)}, {"kind", "usb"}, {"attached", true}})
                 .value("code").toInt(),
             1);
    QTRY_COMPARE_WITH_TIMEOUT(badge(), QStringLiteral("Plugged in"), kWait);
}

// A file taken off a label: back on the label list by the path bar, the label
// counts one file less at once, and the list reads its counts again. A file
// taken off, its page left before the device answered: the list reads the
// count the device has, a label selected meanwhile stays selected, and the
// late answer counts nothing twice. A label moved into the safe box: its
// files go there, a toast says so, and the label counts none.
void TestValueRoads::labelCountsFollowTheirFiles()
{
    WindowUser& u = user();
    QVERIFY(u.click(u.awaitNamed("homeEntry")));
    QVERIFY(u.click(u.awaitNamed("hpEntry_tag")));
    QTRY_COMPARE_WITH_TIMEOUT(rowSize("LabelDataView", QStringLiteral("Holiday")), QStringLiteral("2"), kWait);
    QCOMPARE(rowSize("LabelDataView", QStringLiteral("Work")), QStringLiteral("1"));
    // The tab's device service, whose answers the test waits for.
    QObject* session = m_client->files.view("LabelDataView")->property("session").value<QObject*>();
    QObject* device = session ? session->property("zrDevice").value<QObject*>() : nullptr;
    QVERIFY(device);
    const auto selected = [&](const QString& name) {
        QQuickItem* r = row("LabelDataView", name);
        return r && r->property("selected").toBool();
    };
    QVERIFY(u.doubleClick(row("LabelDataView", QStringLiteral("Holiday"))));
    QVERIFY(u.await([&] { return row("LabelDataView", QStringLiteral("Lake.jpg")); }));
    QVERIFY(selectRow("LabelDataView", QStringLiteral("Lake.jpg")));
    const QString removed = successToastOf([&] { return u.click(toolButton(QStringLiteral("label"))); });
    QCOMPARE(removed, QStringLiteral("Done."));
    QTRY_VERIFY_WITH_TIMEOUT(!row("LabelDataView", QStringLiteral("Lake.jpg")), kWait);
    shot("label_file_removed");

    // The path bar's first crumb is the label list; its reload is held, so
    // the count it shows is the one the page told it.
    QVERIFY(holdLabelList(QStringLiteral("first reload")));
    QVERIFY(u.click(u.await([&] { return u.withText(QStringLiteral("Labels")); })));
    QTRY_COMPARE_WITH_TIMEOUT(m_sim.heldReplies(QStringLiteral("first reload")), 1, kWait);
    QTRY_COMPARE_WITH_TIMEOUT(rowSize("LabelDataView", QStringLiteral("Holiday")), QStringLiteral("1"), kWait);
    shot("label_counts_after_removal");
    QueuedSpy listed(device, "rLabelList");
    QVERIFY(m_sim.releaseHeldReplies(QStringLiteral("first reload")));
    QTRY_COMPARE_WITH_TIMEOUT(listed.size(), 1, kWait);
    QCOMPARE(rowSize("LabelDataView", QStringLiteral("Holiday")), QStringLiteral("1"));

    // The last file taken off, and the page left while the device holds its answer.
    QVERIFY(u.doubleClick(row("LabelDataView", QStringLiteral("Holiday"))));
    QVERIFY(selectRow("LabelDataView", QStringLiteral("Sunset.jpg")));
    DeviceSimFixture::Fault takeOff;
    takeOff.command = QStringLiteral("delRelateLabel2");
    takeOff.deviceIndex = 0;
    takeOff.holdName = QStringLiteral("take off");
    QVERIFY(m_sim.scriptFault(takeOff));
    QVERIFY(u.click(toolButton(QStringLiteral("label"))));
    QTRY_COMPARE_WITH_TIMEOUT(m_sim.heldReplies(QStringLiteral("take off")), 1, kWait);
    QVERIFY(holdLabelList(QStringLiteral("second reload")));
    // The page waits for the answer under its busy view; the path bar is free.
    QVERIFY(clickUnderWay(u.withText(QStringLiteral("Labels"))));
    QTRY_COMPARE_WITH_TIMEOUT(m_sim.heldReplies(QStringLiteral("second reload")), 1, kWait);
    QVERIFY(selectRow("LabelDataView", QStringLiteral("Work")));
    QVERIFY(m_sim.releaseHeldReplies(QStringLiteral("second reload")));
    QTRY_COMPARE_WITH_TIMEOUT(rowSize("LabelDataView", QStringLiteral("Holiday")), QStringLiteral("0"), kWait);
    QVERIFY(selected(QStringLiteral("Work")));
    QVERIFY(!selected(QStringLiteral("Holiday")));
    shot("label_counts_after_page_left");
    // The late answer finds its page gone: it counts nothing (the count
    // below, after the safe box's answers, is still the device's).
    QVERIFY(m_sim.releaseHeldReplies(QStringLiteral("take off")));
    QTRY_COMPARE_WITH_TIMEOUT(m_sim.heldReplies(), 0, kWait);

    QVERIFY(selectRow("LabelDataView", QStringLiteral("Work")));
    const QString moved = successToastOf([&] {
        return u.click(toolButton(QStringLiteral("safebox")))
            && u.click(m_client->find("sg_alert")->property("okButton").value<QQuickItem*>());
    });
    QCOMPARE(moved, QStringLiteral("Done."));
    QTRY_VERIFY_WITH_TIMEOUT(m_sim.deviceFileExists(0, ".safebox/Work/2023.csv"), kWait);
    QVERIFY(!m_sim.deviceFileExists(0, "Documents/Reports/2023.csv"));
    QTRY_COMPARE_WITH_TIMEOUT(rowSize("LabelDataView", QStringLiteral("Work")), QStringLiteral("0"), kWait);
    QCOMPARE(rowSize("LabelDataView", QStringLiteral("Holiday")), QStringLiteral("0"));
    shot("label_moved_to_safe_box");
    QVERIFY(u.click(u.awaitNamed("hpEntry_all")));
    QVERIFY(u.await([&] { return row("AllDataView", QStringLiteral("Documents")); }));
}

// The first device has a failed and a running copy; the second none. Each
// tab shows its own device's notice: the second device's tab none, also
// after it has asked its device again; the first device's tab still its own.
void TestValueRoads::eachTabShowsItsOwnCopyNotice()
{
    WindowUser& u = user();
    QVERIFY(u.awaitNamed("fileCopyView"));
    shot("copy_notice_first");
    QVERIFY(openDevice(1));
    QVERIFY(u.await([&] { return row("AllDataView", QStringLiteral("Documents")); }));
    // The second device's list of copies asked for twice: the notice has
    // heard the first answer before it polls again.
    const auto asked = [&] {
        int n = 0;
        for (const QJsonValue r : m_sim.requests(QStringLiteral("copyFileLists")))
            n += r.toObject().value("deviceId").toString() == m_sim.deviceId(1) ? 1 : 0;
        return n;
    };
    QTRY_VERIFY_WITH_TIMEOUT(asked() >= 2, kWait);
    QVERIFY(u.drawn());
    QVERIFY2(!u.named("fileCopyView"), "the second device's tab shows a copy notice");
    shot("copy_notice_second");
    QVERIFY(u.click(tabOf(0)));
    QVERIFY(u.awaitNamed("fileCopyView"));
    shot("copy_notice_first_again");
}

QTEST_MAIN(TestValueRoads)
#include "tst_valueroads.moc"

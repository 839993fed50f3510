// Roads a tester walked through the files of a device, in the client's real
// main window (qrc:/main.qml with the application object) against the test
// device server with its sample folders, under Xvfb, driven only by clicks,
// keys, the mouse wheel and answered dialogs: a search and its clearing, a
// Samba share copied to the disk, sorting by time and by size and what a
// restart keeps of it, and a label's whole life. What the window did is
// checked on the device and in the window. Screenshots go to
// $ZR_TEST_ARTIFACTS (e2e_walk_*.png, e2e_walk_failed_<step>.png).
#include "roadclient.h"

#include "devicesimfixture.h"

#include <QtCore/QDateTime>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtQuick/QQuickItem>
#include <QtTest/QtTest>

#include <memory>

namespace {

constexpr int kWait = WindowUser::kWaitMs;

} // namespace

class TestWalkRoads : public RoadTest {
    Q_OBJECT
public:
    TestWalkRoads()
        : RoadTest(QStringLiteral("e2e_walk_"))
    {
    }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void signInAndOpenTheDevice();
    void searchAndClearTheSearch();
    void sortByTimeAndBySize();
    void copyFromASambaShareToTheDisk();
    void labelFromMakingToDeleting();
    void restartStartsWithTheFirstSort();

private:
    // Signed in (one click when the account is remembered), the device's tab
    // on its All page.
    bool signInAndOpen();
    // The search box of the page shown, emptied with the keys and given text.
    bool search(const QString& text);
    // The device's labels: name to number of files.
    QMap<QString, int> deviceLabels();
    QStringList labelFiles(const QString& label);
    // The keyboard is in a text field that shows this text, all of it selected.
    bool caretIn(const QString& text);

    QByteArray m_score;
};

void TestWalkRoads::initTestCase()
{
    DeviceSimFixture::Options options;
    options.sample = true;
    QVERIFY(startServer(options));
    // Three files whose orders by name, time and size, either way, all differ.
    const QDateTime now = QDateTime::currentDateTime();
    const struct {
        const char* name;
        int size;
        int hoursOld;
    } sorts[] = {{"apple.bin", 2000, 3}, {"banana.bin", 3000, 1}, {"cherry.bin", 1000, 2}};
    for (const auto& f : sorts) {
        QVERIFY(m_sim.writeDeviceFile(0, QStringLiteral("Sorts/") + f.name, pattern(f.size, f.name[0])));
        QFile file(m_sim.deviceRoot(0) + "/Sorts/" + f.name);
        QVERIFY(file.open(QIODevice::ReadWrite)
                && file.setFileTime(now.addSecs(-3600 * f.hoursOld), QFileDevice::FileModificationTime));
    }
    m_score = pattern(700000, 's');
    QVERIFY(m_sim.writeDeviceFile(0, QStringLiteral("storage/samba/Shared/score.bin"), m_score));
    QVERIFY(pointClient());
    QVERIFY(startClient());
}

void TestWalkRoads::init()
{
    stepStarted();
}

void TestWalkRoads::cleanup()
{
    stepEnded();
}

void TestWalkRoads::cleanupTestCase()
{
    endRoad();
}

bool TestWalkRoads::signInAndOpen()
{
    return m_client->signIn(m_sim, true) && m_client->openDevice(m_sim.deviceSn(0), QStringLiteral("Documents"));
}

bool TestWalkRoads::search(const QString& text)
{
    WindowUser& u = user();
    QQuickItem* box = u.withProperty("placeholderText", QStringLiteral("Please Type Search Content"));
    if (!u.click(box) || !QTest::qWaitFor([&] { return u.hasFocus(box); }, kWait))
        return false;
    u.key(Qt::Key_A, Qt::ControlModifier);
    u.key(Qt::Key_Backspace);
    for (const QChar ch : text)
        QTest::keyClick(u.window, ch.toLatin1());
    return true;
}

QMap<QString, int> TestWalkRoads::deviceLabels()
{
    QMap<QString, int> out;
    const QJsonObject reply = m_sim.deviceCommand(0, "getLabelList2", {{"pageNo", 1}, {"pageSize", 60}});
    for (const QJsonValue label : reply.value("data").toObject().value("Labels").toArray())
        out.insert(label.toObject().value("name").toString(), label.toObject().value("fileNum").toInt());
    return out;
}

QStringList TestWalkRoads::labelFiles(const QString& label)
{
    const QJsonObject list = m_sim.deviceCommand(0, "getLabelList2", {{"pageNo", 1}, {"pageSize", 60}});
    for (const QJsonValue each : list.value("data").toObject().value("Labels").toArray()) {
        if (each.toObject().value("name").toString() != label)
            continue;
        const QJsonObject files = m_sim.deviceCommand(
            0, "getFilePathForLabel2",
            {{"labelId", each.toObject().value("id")}, {"pageNo", 1}, {"pageSize", 60}});
        QStringList names;
        for (const QJsonValue file : files.value("data").toObject().value("listPath").toArray())
            names << file.toObject().value("name").toString();
        return names;
    }
    return {QStringLiteral("<no label %1>").arg(label)};
}

bool TestWalkRoads::caretIn(const QString& text)
{
    QQuickItem* field = user().window->activeFocusItem();
    return field && field->inherits("QQuickTextInput") && field->property("text").toString() == text
        && field->property("selectedText").toString() == text;
}

// The account page, then the device's tab on its All page.
void TestWalkRoads::signInAndOpenTheDevice()
{
    QVERIFY(signInAndOpen());
    QCOMPARE(files().sortShown(), QStringLiteral("name down"));
    shot("device");
}

// A search inside a folder of more than two pages finds what it names; a
// second search replaces it; emptying the box brings the folder back whole:
// its count, its first page, and the pages after it as the list scrolls.
void TestWalkRoads::searchAndClearTheSearch()
{
    WindowUser& u = user();
    const FilePages& p = files();
    QVERIFY(p.openFolder(QStringLiteral("Paging")));
    QVERIFY(p.openFolder(QStringLiteral("130 entries")));
    QTRY_VERIFY_WITH_TIMEOUT(p.status().startsWith(QStringLiteral("Total 130 items, loaded 60")), kWait);

    QVERIFY(search(QStringLiteral("entry-0012")));
    u.key(Qt::Key_Return);
    QStringList found;
    for (int i = 120; i <= 129; ++i)
        found << QStringLiteral("entry-00%1.dat").arg(i);
    const auto sorted = [](QStringList names) {
        names.sort();
        return names;
    };
    QTRY_COMPARE_WITH_TIMEOUT(sorted(p.rowNames()), found, kWait);
    QVERIFY(u.withText(QStringLiteral("Results for \"entry-0012\"")));
    QVERIFY(p.settled());
    shot("search");

    // The caret stays in the box: one more digit narrows the search.
    QTest::keyClick(u.window, '5');
    u.key(Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(p.rowNames(), QStringList{"entry-00125.dat"}, kWait);
    QTRY_VERIFY_WITH_TIMEOUT(p.status().startsWith(QStringLiteral("Total 1 item")), kWait);

    // Emptied: the folder again, as it was before the search.
    QVERIFY(search(QString()));
    QTRY_VERIFY_WITH_TIMEOUT(p.settled() && p.status().startsWith(QStringLiteral("Total 130 items, loaded 60")),
                             kWait);
    QVERIFY(!u.first([](QQuickItem* i) { return i->property("text").toString().startsWith("Results for"); }));
    QCOMPARE(p.rowNames().first(), QStringLiteral("entry-00130.dat"));
    shot("search_cleared");
    // Every page comes as the list scrolls to its end.
    QVERIFY(p.scrollDownUntil([&] {
        QQuickItem* last = p.row(QStringLiteral("entry-00001.dat"));
        return last && FilePages::inView(last);
    }));
    QTRY_VERIFY_WITH_TIMEOUT(p.status().startsWith(QStringLiteral("Total 130 items, loaded 130")), kWait);
    shot("search_cleared_scrolled");
    QVERIFY(p.backToTheRoot());
}

// The Time head sorts newest first, a second click oldest first; the Size
// head then sorts in the direction shown, a second click turns it. The
// session keeps the choice for the next folder opened.
void TestWalkRoads::sortByTimeAndBySize()
{
    WindowUser& u = user();
    const FilePages& p = files();
    QVERIFY(p.openFolder(QStringLiteral("Sorts")));
    QTRY_COMPARE_WITH_TIMEOUT(p.rowNames(), (QStringList{"cherry.bin", "banana.bin", "apple.bin"}), kWait);
    const struct {
        int column;
        QStringList order;
        const char* shown;
    } clicks[] = {
        {1, {"banana.bin", "cherry.bin", "apple.bin"}, "time down"},
        {1, {"apple.bin", "cherry.bin", "banana.bin"}, "time up"},
        {2, {"cherry.bin", "apple.bin", "banana.bin"}, "size up"},
        {2, {"banana.bin", "apple.bin", "cherry.bin"}, "size down"},
    };
    for (const auto& c : clicks) {
        QVERIFY(u.click(p.column(c.column)));
        QTRY_COMPARE_WITH_TIMEOUT(p.rowNames(), c.order, kWait);
        QCOMPARE(p.sortShown(), QString::fromLatin1(c.shown));
        shot(QStringLiteral("sort_") + QString::fromLatin1(c.shown).replace(' ', '_'));
    }
    QVERIFY(p.backToTheRoot());
    QCOMPARE(p.sortShown(), QStringLiteral("size down"));
    QVERIFY(p.openFolder(QStringLiteral("Sorts")));
    QTRY_COMPARE_WITH_TIMEOUT(p.rowNames(), (QStringList{"banana.bin", "apple.bin", "cherry.bin"}), kWait);
    QVERIFY(p.backToTheRoot());
}

// Samba › the share's folder › a file › Copy To › a folder of the first disk:
// the copy on the device is the share's file, byte for byte; the share keeps it.
void TestWalkRoads::copyFromASambaShareToTheDisk()
{
    WindowUser& u = user();
    const FilePages& p = files();
    QVERIFY(p.openHomeEntry(QStringLiteral("samba")));
    QVERIFY(p.openFolder(QStringLiteral("Shared")));
    QTRY_VERIFY_WITH_TIMEOUT(p.row(QStringLiteral("plan.md")) && p.row(QStringLiteral("score.bin")), kWait);
    shot("samba_share");
    QVERIFY(p.selectRow(QStringLiteral("score.bin")));
    QVERIFY(u.click(p.toolButton(QStringLiteral("copy"))));
    QVERIFY(p.pick(QStringLiteral("Disk 1"), QStringLiteral("Documents")));
    QTRY_COMPARE_WITH_TIMEOUT(m_sim.readDeviceFile(0, "Documents/score.bin").size(), m_score.size(), kWait);
    QVERIFY(m_sim.readDeviceFile(0, "Documents/score.bin") == m_score);
    QVERIFY(m_sim.readDeviceFile(0, "storage/samba/Shared/score.bin") == m_score);
    QVERIFY(p.settled() && p.row(QStringLiteral("score.bin")));
    shot("samba_copied");

    QVERIFY(p.openHomeEntry(QStringLiteral("all")));
    QVERIFY(p.openFolder(QStringLiteral("Documents")));
    QTRY_VERIFY_WITH_TIMEOUT(p.row(QStringLiteral("score.bin")), kWait);
    QVERIFY(p.backToTheRoot());
}

// Tag › New Label, its rename, a file of the All page put on it and taken off
// it again from the label's page, and its deletion: each on the device.
void TestWalkRoads::labelFromMakingToDeleting()
{
    WindowUser& u = user();
    const FilePages& p = files();
    QVERIFY(p.openHomeEntry(QStringLiteral("tag")));
    QTRY_VERIFY_WITH_TIMEOUT(p.row(QStringLiteral("Holiday")) && p.row(QStringLiteral("Work")), kWait);

    // Made.
    QVERIFY(u.click(u.withText(QStringLiteral("New Label"))));
    QQuickItem* yes = p.dialogYes();
    QVERIFY(yes);
    // The dialog's field has the caret, its proposal selected: typing replaces it.
    QVERIFY(QTest::qWaitFor([&] { return caretIn(QStringLiteral("New Label")); }, kWait));
    for (const QChar ch : QStringLiteral("Trips"))
        QTest::keyClick(u.window, ch.toLatin1());
    shot("label_new");
    QVERIFY(u.click(yes));
    QTRY_VERIFY_WITH_TIMEOUT(p.row(QStringLiteral("Trips")), kWait);
    QTRY_VERIFY_WITH_TIMEOUT(deviceLabels().contains(QStringLiteral("Trips")), kWait);

    // Renamed.
    QVERIFY(p.selectRow(QStringLiteral("Trips")));
    QVERIFY(u.click(p.toolButton(QStringLiteral("rename"))));
    yes = p.dialogYes();
    QVERIFY(yes);
    QVERIFY(QTest::qWaitFor([&] { return caretIn(QStringLiteral("Trips")); }, kWait));
    for (const QChar ch : QStringLiteral("Journeys"))
        QTest::keyClick(u.window, ch.toLatin1());
    QVERIFY(u.click(yes));
    QTRY_VERIFY_WITH_TIMEOUT(p.row(QStringLiteral("Journeys")) && !p.row(QStringLiteral("Trips")), kWait);
    QTRY_VERIFY_WITH_TIMEOUT(deviceLabels().contains(QStringLiteral("Journeys")), kWait);
    QVERIFY(!deviceLabels().contains(QStringLiteral("Trips")));
    shot("label_renamed");

    // A file put on it from the All page.
    QVERIFY(p.openHomeEntry(QStringLiteral("all")));
    QVERIFY(p.selectRow(QStringLiteral("hello.txt")));
    QVERIFY(u.click(p.toolButton(QStringLiteral("label"))));
    QQuickItem* journeys = u.await([&] {
        return u.first([](QQuickItem* i) {
            return WindowUser::isType(i, "LabelCell") && i->property("name").toString() == "Journeys";
        });
    });
    QVERIFY(journeys);
    QVERIFY(u.click(journeys));
    QTRY_VERIFY_WITH_TIMEOUT(journeys->property("selected").toBool(), kWait);
    shot("label_add_file");
    QVERIFY(u.click(p.dialogYes()));
    QTRY_COMPARE_WITH_TIMEOUT(labelFiles(QStringLiteral("Journeys")), QStringList{"hello.txt"}, kWait);
    QTRY_VERIFY_WITH_TIMEOUT(p.row(QStringLiteral("hello.txt"))
                                 && p.row(QStringLiteral("hello.txt"))->property("isLabel").toBool(),
                             kWait);

    // The label's page lists it; taken off there.
    QVERIFY(p.openHomeEntry(QStringLiteral("tag")));
    QVERIFY(p.openFolder(QStringLiteral("Journeys")));
    QTRY_COMPARE_WITH_TIMEOUT(p.rowNames(), QStringList{"hello.txt"}, kWait);
    QVERIFY(p.selectRow(QStringLiteral("hello.txt")));
    QVERIFY(u.click(p.toolButton(QStringLiteral("label"))));
    QTRY_VERIFY_WITH_TIMEOUT(p.rowNames().isEmpty(), kWait);
    QTRY_COMPARE_WITH_TIMEOUT(labelFiles(QStringLiteral("Journeys")), QStringList(), kWait);
    QVERIFY(m_sim.deviceFileExists(0, "hello.txt"));
    shot("label_file_removed");

    // Deleted, after its question.
    QVERIFY(u.click(u.await([&] { return u.withText(QStringLiteral("Labels")); })));
    QVERIFY(p.settled());
    QVERIFY(p.selectRow(QStringLiteral("Journeys")));
    QVERIFY(u.click(p.toolButton(QStringLiteral("delete"))));
    yes = p.dialogYes();
    QVERIFY(yes);
    shot("label_delete_question");
    QVERIFY(u.click(yes));
    QTRY_VERIFY_WITH_TIMEOUT(!p.row(QStringLiteral("Journeys")), kWait);
    QTRY_VERIFY_WITH_TIMEOUT(!deviceLabels().contains(QStringLiteral("Journeys")), kWait);
    QCOMPARE(deviceLabels().keys(), (QStringList{"Holiday", "Work"}));
    QVERIFY(p.row(QStringLiteral("Holiday")) && p.row(QStringLiteral("Work")));
    shot("label_deleted");
    QVERIFY(p.openHomeEntry(QStringLiteral("all")));
}

// The sort is the session's: the client started again lists by name, Z to A,
// whatever the last session chose.
void TestWalkRoads::restartStartsWithTheFirstSort()
{
    QVERIFY(startClient());
    QVERIFY(signInAndOpen());
    const FilePages& p = files();
    QCOMPARE(p.sortShown(), QStringLiteral("name down"));
    QVERIFY(p.openFolder(QStringLiteral("Sorts")));
    QTRY_COMPARE_WITH_TIMEOUT(p.rowNames(), (QStringList{"cherry.bin", "banana.bin", "apple.bin"}), kWait);
    QCOMPARE(p.sortShown(), QStringLiteral("name down"));
    shot("restarted_sort");
}

QTEST_MAIN(TestWalkRoads)
#include "tst_walkroads.moc"

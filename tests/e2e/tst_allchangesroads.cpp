// "Select all" in the client's real window while another client changes the
// folder through the test device server, and choices that must not outlive
// what they were made on, by clicks only. The server holds the folder's next
// page until the change is made: a file added on top, or a file the list
// shows deleted. Every file the device holds then is selected once, the head
// box, the status bar and the Delete question agree, and Delete empties the
// folder sending each id once. A page that fails says that "all" stopped.
// Going up by the path bar leaves nothing ticked; after a reload under an
// open menu, the question and the status bar say the same count. After "all"
// is selected, another client deletes a listed file and adds one: Delete
// does every other file, leaves the new one alone, shows the rows left and
// says so truly, whether the gone file's batch was the first the device
// refused or a later one; so does a Samba folder's Delete, a list the device
// gives no total for.
// Screenshots go to $ZR_TEST_ARTIFACTS (e2e_allchanges_*.png).
#include "roadclient.h"

#include "devicesimfixture.h"

#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>
#include <QtQuick/QQuickItem>
#include <QtTest/QtTest>

#include <algorithm>

namespace {

constexpr int kWait = WindowUser::kWaitMs;
constexpr int kFiles = 130; // pages of 60: 60, 60, 10
// A Samba folder longer than its first page.
constexpr int kSambaFiles = 70;
const QString kSambaShared = QStringLiteral("storage/samba/Shared/");

// What a Delete left, each part on a line of its own, so that a failure shows
// every part that differs; the device's files last, since a long list of them
// is cut short when shown.
struct Outcome {
    QStringList said;
    QString status;
    QStringList rows;
    QStringList onDevice;

    QString shown() const
    {
        return QStringLiteral("said: %1\nstatus: %2\nrows: %3\ndevice (%4): %5")
            .arg(said.join(QLatin1String(" / ")), status, rows.join(QLatin1String(", ")))
            .arg(onDevice.size())
            .arg(onDevice.join(QLatin1String(", ")));
    }
};

// The rows of a road where another client deletes one chosen file: its
// folder, the file, and whether it stands in the first batch sent.
void addGoneColumns()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("gone");
    QTest::addColumn<bool>("firstBatch");
}

QString fileName(int i)
{
    return QStringLiteral("f%1.txt").arg(i, 3, 10, QLatin1Char('0'));
}

QString status(int total, int loaded, int selected)
{
    return QStringLiteral("Total %1 %2, loaded %3, selected %4")
        .arg(total)
        .arg(total == 1 ? QStringLiteral("item") : QStringLiteral("items"))
        .arg(loaded)
        .arg(selected);
}

} // namespace

class TestAllChangesRoads : public RoadTest {
    Q_OBJECT
public:
    TestAllChangesRoads()
        : RoadTest(QStringLiteral("e2e_allchanges_"))
    {
    }

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase() { endRoad(); }

    void signIn();
    void selectAllWhileTheFolderChangesThenDelete_data();
    void selectAllWhileTheFolderChangesThenDelete();
    void failingPageSaysAllStopped();
    void clickUnderTheCoverChangesNothing();
    void pathBarUpLeavesNothingTicked();
    void reloadUnderTheMenuThenDeleteCountsAgree();
    void goneFileKeepsNothingFromBeingDeleted_data();
    void goneFileKeepsNothingFromBeingDeleted();
    void refusalKeepsWhatWasNotDeletedTicked();
    void goneSambaEntryKeepsNothingFromBeingDeleted_data();
    void goneSambaEntryKeepsNothingFromBeingDeleted();

private:
    // A folder of kFiles files, f000 to f129: the All page lists them by
    // name, last first (its default order), f129 to f070 on its first page.
    bool fillFolder(const QString& folder);
    // From the device's root, the folder opened, its first page shown.
    bool openFromTheRoot(const QString& folder);
    // The folder's next page waits on the server before it is listed.
    bool holdNextPage();
    bool nextPageHeld() { return QTest::qWaitFor([&] { return m_sim.heldReplies("next") == 1; }, kWait); }
    QString path(const QString& rel) const { return m_sim.deviceRoot(0) + QLatin1Char('/') + rel; }
    // The main window's question, and its text once shown.
    QObject* question() { return m_client->find("sg_alert"); }
    QString questionShown()
    {
        QObject* q = question();
        return q && QTest::qWaitFor([&] { return q->property("isShow").toBool(); }, kWait)
            ? q->property("massage").toString()
            : QString();
    }
    QStringList filesOnDevice(const QString& folder) const { return QDir(path(folder)).entryList(QDir::Files); }
    // Once a Delete has ended: the toasts shown since toastsCleared(), the
    // status bar, the rows and the folder's files on the device.
    QString outcomeOf(const QString& folder);
    // No toast shows, and none is kept: the same words shown again count.
    bool toastsCleared();
    // The first request of the command that sent gone (found in its body by
    // item, in order): the first request when firstBatch, and gone not first
    // in it, so the device did what came before it.
    void checkBatchOf(const QString& command, const QRegularExpression& item, const QString& gone, bool firstBatch);
};

void TestAllChangesRoads::initTestCase()
{
    QVERIFY(startServer());
    QVERIFY(m_sim.writeDeviceFile(0, QStringLiteral("Documents/readme.txt"), "read me"));
    for (const char* folder : {"Added", "Deleted", "Failing", "Covered", "Gone", "GoneFirst", "Refused"})
        QVERIFY(fillFolder(QString::fromLatin1(folder)));
    for (const char* folder : {"Gone", "GoneFirst"}) {
        for (int i = 0; i < kSambaFiles; ++i)
            QVERIFY(m_sim.writeDeviceFile(0, kSambaShared + folder + QLatin1Char('/') + fileName(i), "samba"));
    }
    QVERIFY(m_sim.writeDeviceFile(0, QStringLiteral("Up/Inner/inside.txt"), "inside"));
    QVERIFY(m_sim.writeDeviceFile(0, QStringLiteral("Up/keep.txt"), "keep"));
    for (const char* name : {"a.txt", "b.txt", "c.txt"})
        QVERIFY(m_sim.writeDeviceFile(0, QStringLiteral("Landing/") + name, QByteArray("bytes of ") + name));
    QVERIFY(pointClient());
    QVERIFY(startClient());
}

void TestAllChangesRoads::cleanup()
{
    m_sim.releaseHeldReplies();
    m_sim.clearFaults();
    stepEnded();
}

bool TestAllChangesRoads::fillFolder(const QString& folder)
{
    for (int i = 0; i < kFiles; ++i) {
        const QString rel = folder + QLatin1Char('/') + fileName(i);
        if (!m_sim.writeDeviceFile(0, rel, "bytes of " + rel.toUtf8()))
            return false;
    }
    return true;
}

bool TestAllChangesRoads::openFromTheRoot(const QString& folder)
{
    return files().backToTheRoot(QStringLiteral("All"), folder) && files().openFolder(folder)
        && QTest::qWaitFor([&] { return files().status() == status(kFiles, 60, 0); }, kWait) && files().settled();
}

bool TestAllChangesRoads::holdNextPage()
{
    DeviceSimFixture::Fault f;
    f.command = QStringLiteral("getDirPath");
    f.holdBefore = true;
    f.holdName = QStringLiteral("next");
    return m_sim.scriptFault(f);
}

void TestAllChangesRoads::signIn()
{
    QVERIFY(m_client->signIn(m_sim));
    QVERIFY(m_client->openDevice(m_sim.deviceSn(0), QStringLiteral("Documents")));
}

void TestAllChangesRoads::selectAllWhileTheFolderChangesThenDelete_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("added");
    QTest::newRow("a file added on top") << "Added" << true;
    QTest::newRow("a listed file deleted") << "Deleted" << false;
}

// The head box while page 2 waits; another client's change; the page goes.
// Then Delete and the question's OK: every file goes, each id sent once.
void TestAllChangesRoads::selectAllWhileTheFolderChangesThenDelete()
{
    QFETCH(QString, folder);
    QFETCH(bool, added);
    WindowUser& u = user();
    QVERIFY(openFromTheRoot(folder));
    // On top of the first page, or one of its rows.
    QVERIFY(files().row(QStringLiteral("f129.txt")) && files().row(QStringLiteral("f120.txt")));
    QVERIFY(holdNextPage());
    QVERIFY(u.click(files().headBox()));
    QVERIFY(nextPageHeld());
    if (added)
        QVERIFY(m_sim.writeDeviceFile(0, folder + QStringLiteral("/g-new.txt"), "new"));
    else
        QVERIFY(QFile::remove(path(folder + QStringLiteral("/f120.txt"))));
    QVERIFY(m_sim.releaseHeldReplies(QStringLiteral("next")));

    const int now = kFiles + (added ? 1 : -1);
    QTRY_COMPARE_WITH_TIMEOUT(files().status(), status(now, now, now), kWait);
    QTRY_VERIFY_WITH_TIMEOUT(files().headBoxTicked() && files().settled(), kWait);
    shot(QStringLiteral("all_selected_") + folder.toLower());
    const QStringList listed = filesOnDevice(folder);
    QCOMPARE(listed.size(), now);

    m_sim.clearRequests();
    QVERIFY(u.click(files().toolButton(QStringLiteral("delete"))));
    QCOMPARE(questionShown(), QStringLiteral("Move the selected items to the recycle bin? (%1 selected)").arg(now));
    shot(QStringLiteral("delete_question_") + folder.toLower());
    QVERIFY(u.click(question()->property("okButton").value<QQuickItem*>()));
    QTRY_COMPARE_WITH_TIMEOUT(filesOnDevice(folder), QStringList(), kWait);
    QTRY_COMPARE_WITH_TIMEOUT(files().status(), status(0, 0, 0), kWait);
    // Each file's id went out once, in batches the device all took.
    QList<qint64> sent;
    static const QRegularExpression number(QStringLiteral("[0-9]{6,}"));
    for (const QJsonValue& r : m_sim.requests(QStringLiteral("deleteDirOrFile"))) {
        auto it = number.globalMatch(r.toObject().value(QStringLiteral("body")).toString());
        while (it.hasNext())
            sent << it.next().captured().toLongLong();
    }
    QCOMPARE(sent.size(), now);
    QCOMPARE(QSet<qint64>(sent.cbegin(), sent.cend()).size(), now);
    QVERIFY2(!m_client->toasts->shown.join('\n').contains(QStringLiteral("failed")),
             qPrintable(m_client->toasts->shown.join('\n')));
    shot(QStringLiteral("deleted_") + folder.toLower());
}

// Page 2 fails under the head box: "all" ends with words that say so and
// how many are selected; the head box is not ticked.
void TestAllChangesRoads::failingPageSaysAllStopped()
{
    QVERIFY(openFromTheRoot(QStringLiteral("Failing")));
    QVERIFY(m_sim.scriptFault(DeviceSimFixture::Fault::replyCode(QStringLiteral("getDirPath"), 2001, 1,
                                                                  QStringLiteral("disk asleep"))));
    const QString said = m_client->toasts->firstAfter([&] { return user().click(files().headBox()); });
    QCOMPARE(said, QStringLiteral("error: Select all stopped: 60 of 130 items are selected. Disk asleep."));
    QTRY_COMPARE_WITH_TIMEOUT(files().status(), status(kFiles, 60, 60), kWait);
    QVERIFY(files().settled());
    QVERIFY(!files().headBoxTicked());
    shot("all_stopped");
}

// While "all" loads, the rows are covered: a click on a row's check box
// lands on the cover, whose own mouse area takes the press, and nothing under
// it changes; every file ends selected.
void TestAllChangesRoads::clickUnderTheCoverChangesNothing()
{
    WindowUser& u = user();
    QVERIFY(openFromTheRoot(QStringLiteral("Covered")));
    // Where a row's check box shows; under the cover, its picture shows there.
    QQuickItem* box = files().checkBox(fileName(kFiles - 4));
    QVERIFY(box);
    const QPoint where = u.centre(box);
    QVERIFY(holdNextPage());
    QVERIFY(u.click(files().headBox()));
    QVERIFY(nextPageHeld());
    QVERIFY(u.busy());
    QVERIFY(u.drawn());
    // The cover over that point, and the mouse area that fills it.
    QQuickItem* cover = u.first([&](QQuickItem* i) {
        return i->objectName() == QLatin1String("allLoading") && i->contains(i->mapFromScene(where));
    });
    QVERIFY(cover);
    const QList<QQuickItem*> parts = cover->childItems();
    const auto area = std::find_if(parts.cbegin(), parts.cend(), [](QQuickItem* i) {
        return i->inherits("QQuickMouseArea") && i->isEnabled();
    });
    QVERIFY(area != parts.cend());
    QSignalSpy pressed(*area, SIGNAL(pressedChanged()));
    QVERIFY(pressed.isValid());
    QTest::mousePress(u.window, Qt::LeftButton, Qt::NoModifier, where);
    QCOMPARE(u.window->mouseGrabberItem(), *area);
    QTest::mouseRelease(u.window, Qt::LeftButton, Qt::NoModifier, where);
    QCOMPARE(pressed.count(), 2); // pressed, then let go: the click went nowhere else
    QVERIFY(u.drawn());
    QVERIFY(u.busy());
    QCOMPARE(files().status(), status(kFiles, 60, 60));
    shot("click_under_the_cover");
    QVERIFY(m_sim.releaseHeldReplies(QStringLiteral("next")));
    QTRY_COMPARE_WITH_TIMEOUT(files().status(), status(kFiles, kFiles, kFiles), kWait);
    QTRY_VERIFY_WITH_TIMEOUT(files().headBoxTicked(), kWait);
}

// A folder opened by a double click (which selects it), then back up by the
// path bar: nothing there is ticked, and a Delete of one file takes that
// file alone.
void TestAllChangesRoads::pathBarUpLeavesNothingTicked()
{
    WindowUser& u = user();
    QVERIFY(files().backToTheRoot(QStringLiteral("All"), QStringLiteral("Up")));
    QVERIFY(files().openFolder(QStringLiteral("Up")));
    QVERIFY(files().openFolder(QStringLiteral("Inner")));
    QVERIFY(files().shows(QStringLiteral("inside.txt")));
    QVERIFY(u.click(u.await([&] { return u.withText(QStringLiteral("Up")); })));
    QVERIFY(files().shows(QStringLiteral("keep.txt")));
    QTRY_COMPARE_WITH_TIMEOUT(files().status(), status(2, 2, 0), kWait);
    QCOMPARE(files().selectedNames(), QStringList());
    shot("up_by_the_path_bar");

    QVERIFY(files().selectRow(QStringLiteral("keep.txt")));
    QVERIFY(u.click(files().toolButton(QStringLiteral("delete"))));
    QCOMPARE(questionShown(), QStringLiteral("Move the selected items to the recycle bin? (1 selected)"));
    QVERIFY(u.click(question()->property("okButton").value<QQuickItem*>()));
    QTRY_VERIFY_WITH_TIMEOUT(!m_sim.deviceFileExists(0, QStringLiteral("Up/keep.txt")), kWait);
    QVERIFY(m_sim.deviceFileExists(0, QStringLiteral("Up/Inner/inside.txt")));
    QTRY_COMPARE_WITH_TIMEOUT(files().status(), status(1, 1, 0), kWait);
}

// b.txt right-clicked; an upload ends under the open menu and the folder
// reloads; then Delete: the question, the status bar and the row say one
// selected, and OK deletes b.txt alone.
void TestAllChangesRoads::reloadUnderTheMenuThenDeleteCountsAgree()
{
    WindowUser& u = user();
    QVERIFY(files().backToTheRoot(QStringLiteral("All"), QStringLiteral("Landing")));
    QVERIFY(files().openFolder(QStringLiteral("Landing")));
    QVERIFY(files().shows(QStringLiteral("b.txt")));
    DeviceSimFixture::Fault held;
    held.path = QStringLiteral("/netsdk/upload/finish");
    held.holdName = QStringLiteral("landing");
    const QString local = m_local.filePath(QStringLiteral("landing/z.txt"));
    QVERIFY(m_sim.scriptFault(held) && writeLocal(local, "landed"));
    QVERIFY(u.drop(files().row(QStringLiteral("a.txt")), {QUrl::fromLocalFile(local)}));
    QVERIFY(QTest::qWaitFor([&] { return m_sim.heldReplies(QStringLiteral("landing")) == 1; }, kWait));

    QVERIFY(files().selectRow(QStringLiteral("b.txt")));
    QVERIFY(u.click(files().row(QStringLiteral("b.txt")), Qt::RightButton));
    QVERIFY(files().menuEntry(QStringLiteral("Open")));
    QVERIFY(m_sim.releaseHeldReplies(QStringLiteral("landing")));
    QVERIFY(QTest::qWaitFor([&] { return files().row(QStringLiteral("z.txt")) != nullptr; }, kWait));
    QVERIFY(u.click(files().menuEntry(QStringLiteral("Delete"))));
    QCOMPARE(questionShown(), QStringLiteral("Move the selected items to the recycle bin? (1 selected)"));
    QCOMPARE(files().status(), status(4, 4, 1));
    QCOMPARE(files().selectedNames(), QStringList{QStringLiteral("b.txt")});
    shot("question_after_a_reload");
    QVERIFY(u.click(question()->property("okButton").value<QQuickItem*>()));
    QTRY_VERIFY_WITH_TIMEOUT(!m_sim.deviceFileExists(0, QStringLiteral("Landing/b.txt")), kWait);
    for (const char* name : {"a.txt", "c.txt", "z.txt"})
        QVERIFY2(m_sim.deviceFileExists(0, QStringLiteral("Landing/") + name), name);
    QTRY_COMPARE_WITH_TIMEOUT(files().status(), status(3, 3, 0), kWait);
}

// Where the gone file stood: in the first batch the client sends, or in a
// later one; never first in its batch, so the device did the files before it
// and then refused the rest.
void TestAllChangesRoads::goneFileKeepsNothingFromBeingDeleted_data()
{
    addGoneColumns();
    QTest::newRow("gone in a later batch") << "Gone" << "f115.txt" << false;
    QTest::newRow("gone in the first batch") << "GoneFirst" << "f125.txt" << true;
}

// All 130 selected and the head box ticked; then another client deletes a
// listed file and adds one no page showed. Delete and OK: the 129 others go,
// the new file stays and is the only row, nothing is ticked, and the toast
// says what happened.
void TestAllChangesRoads::goneFileKeepsNothingFromBeingDeleted()
{
    QFETCH(QString, folder);
    QFETCH(QString, gone);
    QFETCH(bool, firstBatch);
    WindowUser& u = user();
    QVERIFY(openFromTheRoot(folder));
    QVERIFY(u.click(files().headBox()));
    QTRY_COMPARE_WITH_TIMEOUT(files().status(), status(kFiles, kFiles, kFiles), kWait);
    QTRY_VERIFY_WITH_TIMEOUT(files().headBoxTicked() && files().settled(), kWait);
    const QString goneId = QString::number(m_sim.fileId(0, folder + QLatin1Char('/') + gone));
    QVERIFY(QFile::remove(path(folder + QLatin1Char('/') + gone)));
    QVERIFY(m_sim.writeDeviceFile(0, folder + QStringLiteral("/g-new.txt"), "new"));
    QVERIFY(u.click(files().toolButton(QStringLiteral("delete"))));
    QVERIFY(!questionShown().isEmpty());
    m_sim.clearRequests();
    QVERIFY(toastsCleared());
    QVERIFY(u.click(question()->property("okButton").value<QQuickItem*>()));
    const Outcome done{QStringList{QStringLiteral("success: 130 chosen: 129 deleted, 1 was already gone.")},
                       status(1, 1, 0), QStringList{QStringLiteral("g-new.txt")}, QStringList{QStringLiteral("g-new.txt")}};
    QTRY_COMPARE_WITH_TIMEOUT(outcomeOf(folder), done.shown(), kWait);
    QVERIFY(!files().headBoxTicked());
    static const QRegularExpression id(QStringLiteral("[0-9]{6,}"));
    checkBatchOf(QStringLiteral("deleteDirOrFile"), id, goneId, firstBatch);
    shot(QStringLiteral("gone_deleted_") + folder.toLower());
}

// The same places in a Samba folder, which the device deletes entry by
// entry: the gone entry's "not deleted" is the refusal, the others done.
void TestAllChangesRoads::goneSambaEntryKeepsNothingFromBeingDeleted_data()
{
    addGoneColumns();
    QTest::newRow("gone in a later batch") << "Gone" << "f035.txt" << false;
    QTest::newRow("gone in the first batch") << "GoneFirst" << "f005.txt" << true;
}

// A Samba folder (no total from the device) of 70 entries, all selected by
// the head box; another client deletes one after the folder was read before
// the first request. Delete and OK: the 69 others go, the rows show none,
// and the toast counts the one already gone.
void TestAllChangesRoads::goneSambaEntryKeepsNothingFromBeingDeleted()
{
    QFETCH(QString, folder);
    QFETCH(QString, gone);
    QFETCH(bool, firstBatch);
    WindowUser& u = user();
    const FilePages& p = files();
    const QString rel = kSambaShared + folder;
    QVERIFY(u.click(u.awaitNamed("homeEntry")));
    QVERIFY(p.openHomeEntry(QStringLiteral("samba")));
    QVERIFY(p.shows(QStringLiteral("Shared")));
    QVERIFY(p.openFolder(QStringLiteral("Shared")));
    QVERIFY(p.shows(folder));
    QVERIFY(p.openFolder(folder));
    QVERIFY(p.shows(fileName(0)));
    QVERIFY(u.click(p.headBox()));
    QTRY_COMPARE_WITH_TIMEOUT(p.status(), status(kSambaFiles, kSambaFiles, kSambaFiles), kWait);
    QTRY_VERIFY_WITH_TIMEOUT(p.headBoxTicked() && p.settled(), kWait);
    // The folder is read before the first request; the entry goes while the
    // last page of that reading waits at the server, so that the request
    // still names it.
    DeviceSimFixture::Fault firstPage;
    firstPage.command = QStringLiteral("getSambPath");
    firstPage.delayMs = 1;
    QVERIFY(m_sim.scriptFault(firstPage));
    DeviceSimFixture::Fault lastPage;
    lastPage.command = QStringLiteral("getSambPath");
    lastPage.holdName = QStringLiteral("read before");
    QVERIFY(m_sim.scriptFault(lastPage));
    QVERIFY(u.click(p.toolButton(QStringLiteral("delete"))));
    QVERIFY(!questionShown().isEmpty());
    shot(QStringLiteral("samba_delete_question_") + folder.toLower());
    m_sim.clearRequests();
    QVERIFY(toastsCleared());
    QVERIFY(u.click(question()->property("okButton").value<QQuickItem*>()));
    QVERIFY(QTest::qWaitFor([&] { return m_sim.heldReplies(QStringLiteral("read before")) == 1; }, kWait));
    QVERIFY(QFile::remove(path(rel + QLatin1Char('/') + gone)));
    QVERIFY(m_sim.releaseHeldReplies(QStringLiteral("read before")));
    const Outcome done{QStringList{QStringLiteral("success: 70 chosen: 69 deleted, 1 was already gone.")},
                       status(0, 0, 0), QStringList(), QStringList()};
    QTRY_COMPARE_WITH_TIMEOUT(outcomeOf(rel), done.shown(), kWait);
    static const QRegularExpression entry(QStringLiteral("/storage/[^\"]*"));
    checkBatchOf(QStringLiteral("deleteFile"), entry, QLatin1Char('/') + rel + QLatin1Char('/') + gone, firstBatch);
    shot(QStringLiteral("samba_gone_deleted_") + folder.toLower());
}

// All 130 selected by the head box; the device deletes the first batch and
// refuses the second for a reason of its own. The toast says what was done
// and why the rest was not; the 120 left are listed and still ticked, so
// that Delete again acts on exactly them.
void TestAllChangesRoads::refusalKeepsWhatWasNotDeletedTicked()
{
    const QString folder = QStringLiteral("Refused");
    WindowUser& u = user();
    QVERIFY(openFromTheRoot(folder));
    QVERIFY(u.click(files().headBox()));
    QTRY_COMPARE_WITH_TIMEOUT(files().status(), status(kFiles, kFiles, kFiles), kWait);
    QTRY_VERIFY_WITH_TIMEOUT(files().headBoxTicked() && files().settled(), kWait);
    DeviceSimFixture::Fault first;
    first.command = QStringLiteral("deleteDirOrFile");
    first.delayMs = 1;
    QVERIFY(m_sim.scriptFault(first));
    QVERIFY(m_sim.scriptFault(
        DeviceSimFixture::Fault::replyCode(QStringLiteral("deleteDirOrFile"), 2003, 1, QStringLiteral("Disk asleep"))));
    QVERIFY(u.click(files().toolButton(QStringLiteral("delete"))));
    QVERIFY(!questionShown().isEmpty());
    QVERIFY(toastsCleared());
    QVERIFY(u.click(question()->property("okButton").value<QQuickItem*>()));
    QStringList left;
    for (int i = kFiles - 11; i >= 0; --i)
        left << fileName(i);
    QStringList leftByName = left;
    std::sort(leftByName.begin(), leftByName.end());
    QTRY_COMPARE_WITH_TIMEOUT(files().status(), status(120, 120, 120), kWait);
    QCOMPARE(m_client->toasts->shown,
             QStringList{QStringLiteral("error: 130 chosen: 10 deleted, 120 not deleted. Disk asleep")});
    // The rows in view, as the window drew them once the rows changed: the
    // first of those left.
    QVERIFY(u.drawn());
    const QStringList rows = files().rowNames();
    QVERIFY(!rows.isEmpty());
    QVERIFY2(rows == left.mid(0, rows.size()), qPrintable(rows.join(QLatin1Char(','))));
    QCOMPARE(filesOnDevice(folder), leftByName);
    shot(QStringLiteral("refused_rest_ticked"));
}

QString TestAllChangesRoads::outcomeOf(const QString& folder)
{
    return Outcome{m_client->toasts->shown, files().status(), files().rowNames(), filesOnDevice(folder)}.shown();
}

bool TestAllChangesRoads::toastsCleared()
{
    QObject* toast = m_client->find("sg_toast");
    if (!toast || !QTest::qWaitFor([&] { return !toast->property("show").toBool(); }, kWait))
        return false;
    m_client->toasts->shown.clear();
    return true;
}

void TestAllChangesRoads::checkBatchOf(const QString& command, const QRegularExpression& item, const QString& gone,
                                       bool firstBatch)
{
    const QJsonArray sent = m_sim.requests(command);
    for (int i = 0; i < sent.size(); ++i) {
        QStringList batch;
        auto it = item.globalMatch(sent.at(i).toObject().value(QStringLiteral("body")).toString());
        while (it.hasNext())
            batch << it.next().captured();
        const int at = batch.indexOf(gone);
        if (at < 0)
            continue;
        QVERIFY2(at > 0, qPrintable(gone + QStringLiteral(" first in its batch")));
        QCOMPARE(i == 0, firstBatch);
        return;
    }
    QFAIL(qPrintable(gone + QStringLiteral(" never sent")));
}

QTEST_MAIN(TestAllChangesRoads)
#include "tst_allchangesroads.moc"

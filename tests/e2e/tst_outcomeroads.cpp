// Batched actions in the client's real window when an answer is lost or an
// entry changed under the choice. A Copy To of 25 files into a device folder
// whose answer is lost: the copy reads its destination and says what it
// finds there, once, with nothing copied twice. A Delete of 130 files whose
// third answer is lost: while the client reads the folder again (its page
// held by the server) the rows stay in sight, chosen, under the cover, which
// says what it waits for. A Delete in a Samba share's folder and a USB
// disk's after another client wrote one of the chosen entries anew: the
// changed entry is left alone and the words say so.
// Screenshots go to $ZR_TEST_ARTIFACTS (e2e_outcome_*.png).
#include "roadclient.h"

#include "devicesimfixture.h"

#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonObject>
#include <QtQuick/QQuickItem>
#include <QtTest/QtTest>

namespace {

constexpr int kWait = WindowUser::kWaitMs;
constexpr int kCopied = 25;
constexpr int kDeleted = 130; // pages of 60: 60, 60, 10
constexpr int kEntries = 70; // longer than a storage folder's first page
const QString kCopyFrom = QStringLiteral("CopyLost");
const QString kCopyInto = QStringLiteral("Into");
const QString kCover = QStringLiteral("Cover");
const QString kChanged = QStringLiteral("Changed");
const QString kShared = QStringLiteral("storage/samba/Shared/");
const QString kDisk = QStringLiteral("storage/usb/Disk/");

QString fileName(int i) { return QStringLiteral("f%1.txt").arg(i, 3, 10, QLatin1Char('0')); }
QString entryName(int i) { return QStringLiteral("n%1.txt").arg(i, 3, 10, QLatin1Char('0')); }

QString status(int total, int loaded, int selected) { return FilePages::statusWords(total, loaded, selected); }

} // namespace

class TestOutcomeRoads : public RoadTest {
    Q_OBJECT
public:
    TestOutcomeRoads()
        : RoadTest(QStringLiteral("e2e_outcome_"))
    {
    }

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase() { endRoad(); }

    void signIn();
    void copyWhoseAnswerWasLost();
    void rowsStayUnderTheCover();
    void changedEntryIsLeftAlone_data();
    void changedEntryIsLeftAlone();

private:
    QString path(const QString& rel) const { return m_sim.deviceRoot(0) + QLatin1Char('/') + rel; }
    QStringList filesIn(const QString& rel) const { return QDir(path(rel)).entryList(QDir::Files); }
    QObject* question() { return m_client->find("sg_alert"); }
    // The question of the selection's Delete shown, and its OK clicked.
    bool confirmDelete();
    // The head box of the level on top ticks all of its total.
    bool allChosen(int total);
    // The next request of command loses its answer after before others:
    // the device acts, the connection shuts and stays shut 0.3 s.
    bool loseAnswer(const QString& command, int before);
    // The words of the cover shown over the rows, if one shows any.
    QString coverWords();
    // What the action left: the toasts, the status bar, the rows and the
    // folder's files on the device.
    QString outcomeOf(const QString& folder);
};

void TestOutcomeRoads::initTestCase()
{
    QVERIFY(startServer());
    QVERIFY(m_sim.writeDeviceFile(0, QStringLiteral("Documents/readme.txt"), "read me"));
    QVERIFY(QDir().mkpath(path(kCopyInto)));
    for (int i = 0; i < kCopied; ++i)
        QVERIFY(m_sim.writeDeviceFile(0, kCopyFrom + QLatin1Char('/') + fileName(i), "copied " + fileName(i).toUtf8()));
    for (int i = 0; i < kDeleted; ++i)
        QVERIFY(m_sim.writeDeviceFile(0, kCover + QLatin1Char('/') + fileName(i), "deleted"));
    for (const QString& root : {kShared, kDisk}) {
        for (int i = 0; i < kEntries; ++i)
            QVERIFY(m_sim.writeDeviceFile(0, root + kChanged + QLatin1Char('/') + entryName(i), "outside"));
    }
    QVERIFY(pointClient());
    QVERIFY(startClient());
}

void TestOutcomeRoads::cleanup()
{
    m_sim.releaseHeldReplies();
    m_sim.clearFaults();
    stepEnded();
}

void TestOutcomeRoads::signIn()
{
    QVERIFY(m_client->signIn(m_sim));
    QVERIFY(m_client->openDevice(m_sim.deviceSn(0), QStringLiteral("Documents")));
}

// Copy To of the folder's 25 files into another: the device copies them all
// and its answer is lost. One toast says all 25 were copied, nothing stays
// chosen, and the destination holds each file once.
void TestOutcomeRoads::copyWhoseAnswerWasLost()
{
    WindowUser& u = user();
    QVERIFY(files().backToTheRoot(QStringLiteral("All"), kCopyFrom));
    QVERIFY(files().openFolder(kCopyFrom));
    QVERIFY(allChosen(kCopied));
    const QStringList rows = files().rowNames();
    QVERIFY(loseAnswer(QStringLiteral("copyFilesUserToUser"), 0));
    QVERIFY(m_client->toastsCleared());
    QVERIFY(u.click(files().toolButton(QStringLiteral("copy"))));
    QVERIFY(files().pick(QString(), kCopyInto));

    QStringList copies;
    for (int i = 0; i < kCopied; ++i)
        copies << fileName(i);
    // The view may have laid out more rows since they were read before:
    // those it had stay, in their order.
    const auto done = [&] {
        QStringList now = files().rowNames();
        if (now.mid(0, rows.size()) != rows)
            now = rows;
        return QStringLiteral("said: success: 25 chosen: 25 copied.\nstatus: %1\nrows: %2\nfiles: %3")
            .arg(status(kCopied, kCopied, 0), now.join(QLatin1String(", ")), copies.join(QLatin1String(", ")));
    };
    QTRY_COMPARE_WITH_TIMEOUT(outcomeOf(kCopyFrom), done(), kWait);
    QCOMPARE(filesIn(kCopyInto), copies);
    QCOMPARE(m_sim.requests(QStringLiteral("copyFilesUserToUser")).size(), 1);
    shot(QStringLiteral("copied"));
}

// A Delete of the folder's 130 files whose third answer is lost. While the
// client reads the folder again, its page held by the server, the rows are
// in sight and chosen as they were, under the cover, which says it checks
// them; nothing is said yet. Once the page goes, one toast says what the
// device did and the folder shows empty.
void TestOutcomeRoads::rowsStayUnderTheCover()
{
    QVERIFY(files().backToTheRoot(QStringLiteral("All"), kCover));
    QVERIFY(files().openFolder(kCover));
    QTRY_VERIFY_WITH_TIMEOUT(files().status() == status(kDeleted, 60, 0) && files().settled(), kWait);
    QVERIFY(allChosen(kDeleted));
    const QStringList inSight = files().rowNames();
    QVERIFY(!inSight.isEmpty());
    QVERIFY(loseAnswer(QStringLiteral("deleteDirOrFile"), 2));
    DeviceSimFixture::Fault reading;
    reading.command = QStringLiteral("getDirPath");
    reading.holdBefore = true;
    reading.holdName = QStringLiteral("reading");
    QVERIFY(m_sim.scriptFault(reading));
    QVERIFY(confirmDelete());

    QVERIFY(QTest::qWaitFor([&] { return m_sim.heldReplies(QStringLiteral("reading")) == 1; }, kWait));
    QTRY_VERIFY_WITH_TIMEOUT(coverWords().startsWith(QLatin1String("Checking ")), kWait);
    shot(QStringLiteral("checking"));
    QCOMPARE(files().status(), status(kDeleted, kDeleted, kDeleted));
    // The same rows from the top (the view may have laid out more below).
    QCOMPARE(files().rowNames().mid(0, inSight.size()), inSight);
    QVERIFY(files().headBoxTicked());
    QVERIFY(m_client->toasts->shown.isEmpty());
    QVERIFY(m_sim.releaseHeldReplies(QStringLiteral("reading")));

    const QString done = QStringLiteral("said: success: 130 chosen: 130 deleted.\nstatus: %1\nrows: \nfiles: ")
                             .arg(status(0, 0, 0));
    QTRY_COMPARE_WITH_TIMEOUT(outcomeOf(kCover), done, kWait);
    QVERIFY(coverWords().isEmpty());
    shot(QStringLiteral("deleted"));
}

void TestOutcomeRoads::changedEntryIsLeftAlone_data()
{
    QTest::addColumn<QString>("entry"); // the home page's entry
    QTest::addColumn<QString>("root"); // the folder above, as the entry lists it
    QTest::newRow("Samba share") << "samba" << kShared;
    QTest::newRow("USB disk") << "usb" << kDisk;
}

// The folder's 70 entries chosen by the head box; another client writes
// n005 anew; Delete and OK. The entry at n005's path is no longer the one
// chosen: it is never sent, stays on the device and in the list, and the
// toast says it was left alone.
void TestOutcomeRoads::changedEntryIsLeftAlone()
{
    QFETCH(QString, entry);
    QFETCH(QString, root);
    WindowUser& u = user();
    const FilePages& p = files();
    const QString rel = root + kChanged;
    const QString above = root.section(QLatin1Char('/'), -2, -2);
    QVERIFY(u.click(u.awaitNamed("homeEntry")));
    QVERIFY(p.openHomeEntry(entry));
    QVERIFY(p.shows(above));
    QVERIFY(p.openFolder(above));
    QVERIFY(p.shows(kChanged));
    QVERIFY(p.openFolder(kChanged));
    QVERIFY(p.shows(entryName(0)));
    QVERIFY(allChosen(kEntries));
    const QString rewritten = rel + QLatin1Char('/') + entryName(5);
    const QByteArray bytes("written anew by another client");
    QVERIFY(m_sim.writeDeviceFile(0, rewritten, bytes));
    m_sim.clearRequests();
    QVERIFY(confirmDelete());

    const QString done = QStringLiteral("said: success: 70 chosen: 69 deleted. "
                                        "1 changed since it was chosen, left alone.\n"
                                        "status: %1\nrows: %2\nfiles: %2")
                             .arg(status(1, 1, 0), entryName(5));
    QTRY_COMPARE_WITH_TIMEOUT(outcomeOf(rel), done, kWait);
    QCOMPARE(m_sim.readDeviceFile(0, rewritten), bytes);
    for (const QJsonValue& r : m_sim.requests(QStringLiteral("deleteFile")))
        QVERIFY(!r.toObject().value(QStringLiteral("body")).toString().contains(entryName(5)));
    shot(QStringLiteral("changed_left_alone_") + entry);
}

bool TestOutcomeRoads::allChosen(int total)
{
    if (!user().click(files().headBox()))
        return false;
    return QTest::qWaitFor(
        [&] { return files().status() == status(total, total, total) && files().headBoxTicked() && files().settled(); },
        kWait);
}

bool TestOutcomeRoads::loseAnswer(const QString& command, int before)
{
    for (int i = 0; i < before; ++i) {
        DeviceSimFixture::Fault pass;
        pass.command = command;
        pass.delayMs = 1;
        if (!m_sim.scriptFault(pass))
            return false;
    }
    const QJsonObject lost{{"command", command}, {"count", 1}, {"awayMs", 300}};
    return m_sim.control(QStringLiteral("fault"), lost).value(QStringLiteral("code")).toInt() == 1;
}

bool TestOutcomeRoads::confirmDelete()
{
    if (!user().click(files().toolButton(QStringLiteral("delete"))))
        return false;
    QObject* q = question();
    return q && QTest::qWaitFor([&] { return q->property("isShow").toBool(); }, kWait) && m_client->toastsCleared()
        && user().click(q->property("okButton").value<QQuickItem*>());
}

QString TestOutcomeRoads::coverWords()
{
    QQuickItem* words = user().first([](QQuickItem* i) {
        return i->objectName() == QLatin1String("loadProgress") && !i->property("text").toString().isEmpty();
    });
    return words ? words->property("text").toString() : QString();
}

QString TestOutcomeRoads::outcomeOf(const QString& folder)
{
    return QStringLiteral("said: %1\nstatus: %2\nrows: %3\nfiles: %4")
        .arg(m_client->toasts->shown.join(QLatin1String(" / ")), files().status(),
             files().rowNames().join(QLatin1String(", ")), filesIn(folder).join(QLatin1String(", ")));
}

QTEST_MAIN(TestOutcomeRoads)
#include "tst_outcomeroads.moc"

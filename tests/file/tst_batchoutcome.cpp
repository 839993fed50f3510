// What a batched action does and says when the device refuses a batch,
// against real folders of the test device server. Another client deleted a
// listed file (the device does its batch up to that file and refuses it), or
// also put a file on top that the list never showed, after "select all"
// ended: no count can see it. Every chosen item still there is done, the one
// gone keeps nothing from being done, the new file is left alone and shows
// afterwards, and the words count the chosen items by what the device holds
// then. A refusal for another reason stops and says why. Lists with a device
// total (a folder, a search, the recycle bin) and without (pictures by date,
// Samba and USB folders).

#include "changinglists.h"
#include "zrresources.h"

#include <QtCore/QTranslator>

using namespace changing;

namespace {

QString num(int n) { return QLocale().toString(n); }

QString goneWords(int chosen, const QString& verb, int gone)
{
    return QStringLiteral("%1 chosen: %2 %3, %4 %5 already gone.")
        .arg(num(chosen), num(chosen - gone), verb, num(gone), gone == 1 ? "was" : "were");
}

} // namespace

class TestBatchOutcome : public QObject, public ChangingLists {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The words as a user reads them: the English catalogue's numerus forms.
        zrInitResources();
        QVERIFY(m_english.load(QStringLiteral(":/i18n/zandoril_ui_en.qm")));
        QCoreApplication::installTranslator(&m_english);
        QVERIFY2(m_kit.start(), qPrintable(m_kit.m_sim.errorString()));
    }
    void cleanupTestCase() { m_kit.end(); }
    void init()
    {
        QVERIFY(m_kit.m_sim.releaseHeldReplies());
        QVERIFY(m_kit.reset());
    }

    void goneItemKeepsNothingFromBeingDone_data();
    void goneItemKeepsNothingFromBeingDone();
    void otherRefusalStopsAndSays();
    void moveAndRestoreGetPastAGoneItem_data();
    void moveAndRestoreGetPastAGoneItem();
    void actionSaysHowFarItIs_data();
    void actionSaysHowFarItIs();

private:
    QTranslator m_english;
    // The list of kind with n files, shown and all of it chosen.
    static void act(BaseListModel& m, const Kind& k, const QVariant& held)
    {
        m.actOn(BaseModel::heldOf(held), [&] { k.bin ? m.fileDeletePermanently() : m.fileDelete(); });
    }
};

void TestBatchOutcome::goneItemKeepsNothingFromBeingDone_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("files");
    QTest::addColumn<int>("gone"); // the file another client deleted
    QTest::addColumn<bool>("arrived"); // and one it put on top
    QTest::newRow("folder, gone in the second batch") << "folder" << 25 << 15 << false;
    QTest::newRow("folder, gone in the first batch") << "folder" << 25 << 5 << false;
    QTest::newRow("folder of 45, gone in the third batch") << "folder" << 45 << 25 << false;
    QTest::newRow("folder of 130, gone and one arrived") << "folder" << 130 << 70 << true;
    QTest::newRow("search, gone and one arrived") << "search" << 130 << 70 << true;
    QTest::newRow("recycle bin, gone and one arrived") << "recycle bin" << 130 << 70 << true;
    QTest::newRow("pictures by date, gone in the first batch") << "pictures by date" << 25 << 5 << false;
    QTest::newRow("pictures by date, gone and one arrived") << "pictures by date" << 130 << 70 << true;
    QTest::newRow("Samba folder, gone and one arrived") << "Samba folder" << 130 << 70 << true;
    QTest::newRow("USB folder, gone") << "USB folder" << 25 << 15 << false;
}

void TestBatchOutcome::goneItemKeepsNothingFromBeingDone()
{
    QFETCH(QString, kind);
    QFETCH(int, files);
    QFETCH(int, gone);
    QFETCH(bool, arrived);
    const Kind k = kindOf(kind);
    std::unique_ptr<BaseListModel> list = allChosen(k, files);
    QVERIFY(list);
    BaseListModel& m = *list;
    QCOMPARE(m.selectNum(), qint64(files));
    Feedback feedback(&m);
    const QVariant held = m.selectionSnapshot();
    const QString newcomer = QStringLiteral("n-new.") + k.ext;
    QVERIFY(deleteOne(k, nameOf(gone, k.ext)));
    QVERIFY(!arrived || addOnTop(k, newcomer));
    const QHash<QString, qint64> paths = pathsOnDevice(k);
    const QSet<qint64> before = onDevice(k);
    act(m, k, held);

    QTRY_VERIFY_WITH_TIMEOUT(!feedback.toasts.isEmpty() && !m.isLoading(), kWait);
    QCOMPARE(feedback.lastText(), goneWords(files, QStringLiteral("deleted"), 1));
    QVERIFY(feedback.lastLevel() != int(ToastError));
    QCOMPARE(feedback.toasts.size(), 1);
    // Only the new file is left, and the list shows it; nothing stays ticked.
    const QSet<qint64> there = onDevice(k);
    QCOMPARE(there.size(), arrived ? 1 : 0);
    const QList<qint64> ids = idsOf(m);
    QCOMPARE(QSet<qint64>(ids.cbegin(), ids.cend()), there);
    QCOMPARE(m.selectNum(), qint64(0));
    // Each chosen file went out at most twice (its batch refused, then sent
    // again), the new one never.
    const QList<qint64> sent = sentIds(k, paths);
    for (qint64 id : before) {
        if (there.contains(id))
            QCOMPARE(sent.count(id), 0);
        else
            QVERIFY(sent.count(id) >= 1 && sent.count(id) <= 2);
    }
}

// The device refuses the second batch for no right: what it did is said, the
// rest is not sent again, and the list shows what is left.
void TestBatchOutcome::otherRefusalStopsAndSays()
{
    const Kind k = kindOf(QStringLiteral("folder"));
    std::unique_ptr<BaseListModel> list = allChosen(k, 25);
    QVERIFY(list);
    BaseListModel& m = *list;
    Feedback feedback(&m);
    DeviceSimFixture::Fault first;
    first.command = k.deleteCommand;
    first.delayMs = 1;
    QVERIFY(m_kit.m_sim.scriptFault(first));
    QVERIFY(m_kit.fail(k.deleteCommand, 2002, QStringLiteral("no permission")));
    act(m, k, m.selectionSnapshot());
    QTRY_VERIFY_WITH_TIMEOUT(!feedback.toasts.isEmpty() && !m.isLoading(), kWait);
    QCOMPARE(feedback.lastText(), QStringLiteral("25 chosen: 10 deleted, 15 not deleted. No permission."));
    QCOMPARE(feedback.lastLevel(), int(ToastError));
    QCOMPARE(m_kit.sent(k.deleteCommand).size(), 2);
    const QSet<qint64> there = onDevice(k);
    QCOMPARE(there.size(), 15);
    const QList<qint64> ids = idsOf(m);
    QCOMPARE(QSet<qint64>(ids.cbegin(), ids.cend()), there);
    QCOMPARE(m.selectNum(), qint64(0));
}

void TestBatchOutcome::moveAndRestoreGetPastAGoneItem_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("files");
    QTest::addColumn<int>("gone");
    QTest::newRow("move of 5, the third gone") << "folder" << 5 << 2;
    QTest::newRow("restore of 25, gone in the first batch") << "recycle bin" << 25 << 5;
}

// A move goes file by file, a restore in one request: each stops at the
// file another client removed; the others are done all the same.
void TestBatchOutcome::moveAndRestoreGetPastAGoneItem()
{
    QFETCH(QString, kind);
    QFETCH(int, files);
    QFETCH(int, gone);
    const Kind k = kindOf(kind);
    std::unique_ptr<BaseListModel> list = allChosen(k, files);
    QVERIFY(list);
    BaseListModel& m = *list;
    Feedback feedback(&m);
    const QVariant held = m.selectionSnapshot();
    QVERIFY(deleteOne(k, nameOf(gone, k.ext)));
    QVERIFY(m_kit.mkdir(QStringLiteral("dest")));
    ZrFolderInfo to;
    to.fid = m_kit.id(QStringLiteral("dest"));
    m.actOn(BaseModel::heldOf(held), [&] { k.bin ? m.fileRestore() : m.fileMove(to.toJsonValue()); });
    QTRY_VERIFY_WITH_TIMEOUT(!feedback.toasts.isEmpty() && !m.isLoading(), kWait);
    QCOMPARE(feedback.lastText(), goneWords(files, k.bin ? QStringLiteral("restored") : QStringLiteral("moved"), 1));
    const QString into = k.bin ? k.dir : QStringLiteral("dest");
    QCOMPARE(QDir(m_kit.root() + "/" + into).entryList(QDir::Files).size(), files - 1);
    QVERIFY(onDevice(k).isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(m.rowCount(), 0, kWait);
    QCOMPARE(m.selectNum(), qint64(0));
}

void TestBatchOutcome::actionSaysHowFarItIs_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("move");
    QTest::addColumn<int>("files");
    QTest::addColumn<int>("held"); // the request whose answer waits (1 the first), 0: none
    QTest::addColumn<int>("done"); // what the list says is done meanwhile
    QTest::newRow("folder delete, third batch out") << "folder" << false << 45 << 3 << 20;
    QTest::newRow("recycle bin delete, second batch out") << "recycle bin" << false << 25 << 2 << 10;
    QTest::newRow("USB folder delete, third batch out") << "USB folder" << false << 25 << 3 << 20;
    QTest::newRow("move, fourth file out") << "folder" << true << 5 << 4 << 3;
    QTest::newRow("folder delete in one batch") << "folder" << false << 10 << 0 << 0;
}

// A delete or a move the device service sends in several requests says how
// many of the chosen items are done while the rest is still out, and nothing
// once it has ended; one sent in one request says nothing.
void TestBatchOutcome::actionSaysHowFarItIs()
{
    QFETCH(QString, kind);
    QFETCH(bool, move);
    QFETCH(int, files);
    QFETCH(int, held);
    QFETCH(int, done);
    const Kind k = kindOf(kind);
    std::unique_ptr<BaseListModel> list = allChosen(k, files);
    QVERIFY(list);
    BaseListModel& m = *list;
    Feedback feedback(&m);
    QList<QPair<int, int>> told;
    connect(&m, &BaseListModel::actionProgressChanged, this,
            [&] { told << qMakePair(m.actionDone(), m.actionTotal()); });
    const QString command = move ? QStringLiteral("movieFiles") : k.deleteCommand;
    if (held > 1) {
        DeviceSimFixture::Fault before;
        before.command = command;
        before.count = held - 1;
        before.delayMs = 1;
        QVERIFY(m_kit.m_sim.scriptFault(before));
    }
    if (held > 0) {
        DeviceSimFixture::Fault hold;
        hold.command = command;
        hold.holdName = QString::fromLatin1(QTest::currentDataTag()); // a released name stays released
        QVERIFY(m_kit.m_sim.scriptFault(hold));
    }
    QVERIFY(m_kit.mkdir(QStringLiteral("dest")));
    ZrFolderInfo to;
    to.fid = m_kit.id(QStringLiteral("dest"));
    m.actOn(BaseModel::heldOf(m.selectionSnapshot()), [&] {
        if (move)
            m.fileMove(to.toJsonValue());
        else
            k.bin ? m.fileDeletePermanently() : m.fileDelete();
    });
    if (held > 0) {
        QVERIFY(waitHeld(QString::fromLatin1(QTest::currentDataTag())));
        QTRY_COMPARE_WITH_TIMEOUT(qMakePair(m.actionDone(), m.actionTotal()), qMakePair(done, files), kWait);
        QVERIFY(m_kit.m_sim.releaseHeldReplies(QString::fromLatin1(QTest::currentDataTag())));
    }
    QTRY_VERIFY_WITH_TIMEOUT(!feedback.toasts.isEmpty() && !m.isLoading(), kWait);
    QCOMPARE(feedback.lastLevel(), int(ToastSuccess));
    QTRY_COMPARE_WITH_TIMEOUT(m.rowCount(), 0, kWait);
    // Ended: nothing is said to be under way.
    QCOMPARE(qMakePair(m.actionDone(), m.actionTotal()), qMakePair(0, 0));
    // Every step said counts up, of the chosen items, short of all of them
    // (the answer itself says the end).
    int last = 0;
    for (int i = 0; i + 1 < told.size(); ++i) {
        QCOMPARE(told.at(i).second, files);
        QVERIFY2(told.at(i).first > last && told.at(i).first < files, qPrintable(QString::number(told.at(i).first)));
        last = told.at(i).first;
    }
    if (held == 0)
        QVERIFY(told.isEmpty());
    else
        QCOMPARE(told.size(), move ? files : (files + 9) / 10);
}

QTEST_MAIN(TestBatchOutcome)
#include "tst_batchoutcome.moc"

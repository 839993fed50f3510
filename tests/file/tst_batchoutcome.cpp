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

QTEST_MAIN(TestBatchOutcome)
#include "tst_batchoutcome.moc"

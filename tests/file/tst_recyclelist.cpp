// The recycle bin list against the test device server: pages by number,
// restore and delete for good with the rows they remove and the totals they
// lower, emptying the bin, failures, refusals and an empty selection.

#include "listprobe.h"
#include "queuedspy.h"

#include "models/file/recyclelistmodel.h"
#include "types/toastcode.h"

namespace {

using Bin = ListProbe<RecycleListModel>;

// Passed to a Bin as its setup step. A probe made without it is not typed as the bin and requests
// no recycle list, which nothingSelectedOrNotABin relies on.
void binType(RecycleListModel& m) { m.setModelType(Common::FT_Recycle); }

} // namespace

// Each test fills the device's bin through real deletes with binOf, loads it into a list model
// through a Bin probe, acts on the model, then checks both sides: the rows, total and toasts of
// the model, and the requests and files of the simulated device.
class TestRecycleList : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(m_kit.start(), qPrintable(m_kit.m_sim.errorString())); }
    // The device's jobs log: they end before the test logger closes.
    void cleanupTestCase() { m_kit.end(); }
    void init() { QVERIFY(m_kit.reset()); }

    void pagesByNumberWithDeletionTime();
    void leavingTheBin_data();
    void leavingTheBin();
    void failuresKeepRows_data();
    void failuresKeepRows();
    void emptyingTheBin();
    void nothingSelectedOrNotABin();
    void permanentDeleteAnsweredAfterTheBinMovedOn();

private:
    // Deletes n new files "b000.txt"... into the bin, oldest name first.
    bool binOf(int n);

    ListTestKit m_kit;
};

// Returns false at the first step that fails, so callers wrap it in QVERIFY. On success the
// request log is empty, and a test's later counts cover only what came after the setup.
bool TestRecycleList::binOf(int n)
{
    QMap<int, qint64> ids;
    for (int i = 0; i < n; ++i) {
        // Padding to three digits keeps name order equal to number order: b009.txt sorts before
        // b010.txt.
        const QString name = QStringLiteral("b%1.txt").arg(i, 3, 10, QLatin1Char('0'));
        if (!m_kit.write(name))
            return false;
        ids.insert(i, m_kit.id(name));
    }
    // The spy is in place before the delete is sent, so a quick answer cannot be missed.
    QueuedSpy done(m_kit.device(), QMetaMethod::fromSignal(&ZandorilDevice::rFileDelete));
    const ZR_HANDLE h = reinterpret_cast<ZR_HANDLE>(this);
    if (!m_kit.device()->fileDelete(h, ids, false))
        return false;
    // The third signal argument carries the response. The && chain clears the log only after an
    // answer has arrived and reports success.
    return done.wait(20000) && done.last().at(2).value<DeleteDirOrFileResp>().Success()
        && m_kit.m_sim.clearRequests();
}

void TestRecycleList::pagesByNumberWithDeletionTime()
{
    QVERIFY(binOf(61));
    // This folder is never deleted, so it must not appear: the counts below stay at 61.
    QVERIFY(m_kit.mkdir("folder"));
    Bin bin(m_kit, binType);
    QVERIFY(bin.loadAll());
    QCOMPARE(bin.model.rowCount(), 61);
    QCOMPARE(bin.model.fileNum(), qint64(61));
    QVERIFY(!bin.model.isFileModel());
    QList<qint64> pages;
    for (const QJsonValue& r : m_kit.sent("getRecycleList"))
        pages << qint64(bodyOf(r).value("pageNo").toDouble());
    // Exact equality also rules out a repeated page or a request for a third one.
    QCOMPARE(pages, (QList<qint64>{1, 2}));
    // A deleted row shows when it was deleted (today), not its old date.
    const QString when = bin.model.data(bin.model.index(0, 0), BaseListModel::FileTimeRole).toString();
    QVERIFY2(when.startsWith(QDate::currentDate().toString("yyyy-MM-dd")), qPrintable(when));
    QCOMPARE(bin.model.data(bin.model.index(0, 0), BaseListModel::FileIsLoveRole), QVariant());
}

void TestRecycleList::leavingTheBin_data()
{
    QTest::addColumn<bool>("restore");
    QTest::addColumn<int>("inBin");
    QTest::addColumn<int>("chosen");
    QTest::newRow("delete 2 of 100") << false << 100 << 2;
    QTest::newRow("delete 2 of 20") << false << 20 << 2;
    QTest::newRow("restore 2 of 40") << true << 40 << 2;
    // This case crosses both limits: 61 rows need two pages, and 12 chosen rows need two batches.
    QTest::newRow("restore 12 of 61") << true << 61 << 12;
}

void TestRecycleList::leavingTheBin()
{
    QFETCH(bool, restore);
    QFETCH(int, inBin);
    QFETCH(int, chosen);
    const int rowsAfter = inBin - chosen;
    QVERIFY(binOf(inBin));
    Bin bin(m_kit, binType);
    QVERIFY(bin.loadAll());
    QCOMPARE(bin.model.rowCount(), inBin);
    QStringList gone;
    // Row -1 clears the selection, so the multiSelect calls below build it from nothing.
    bin.model.singleSelect(-1);
    // Starts at row 1, leaving row 0 unselected, so inBin must be greater than chosen. Names are
    // noted now because row numbers shift once rows leave.
    for (int row = 1; row <= chosen; ++row) {
        bin.model.multiSelect(row);
        gone << bin.names().at(row);
    }
    QVERIFY(bin.toastOf([&] { restore ? bin.model.fileRestore() : bin.model.fileDeletePermanently(); }));
    QCOMPARE(bin.feedback.lastToast(), 100230);
    // Loads whatever pages remain after the removal, so that the row count can be compared with
    // the whole bin.
    QVERIFY(bin.loadAll());
    QCOMPARE(bin.model.rowCount(), rowsAfter);
    for (const QString& name : gone)
        QVERIFY2(!bin.names().contains(name), qPrintable(name));
    // The device confirmed them gone from the bin: the total follows.
    QCOMPARE(bin.model.fileNum(), qint64(inBin - chosen));
    QCOMPARE(bin.model.selectNum(), qint64(0));
    // A restored file must exist on the device again, and one deleted for good must not, so the
    // expected value is the restore flag itself.
    for (const QString& name : gone)
        QCOMPARE(m_kit.exists(name), restore);
    // Both go in batches of ten.
    QCOMPARE(m_kit.sent(restore ? "recoveryFiles" : "deleteRecycleFile").size(), (chosen + 9) / 10);
}

void TestRecycleList::failuresKeepRows_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("operation");
    QTest::newRow("restore") << "recoveryFiles" << 0;
    QTest::newRow("delete for good") << "deleteRecycleFile" << 1;
    QTest::newRow("clear up") << "oneKeyDelete" << 2;
}

void TestRecycleList::failuresKeepRows()
{
    QFETCH(QString, command);
    QFETCH(int, operation);
    QVERIFY(binOf(3));
    Bin bin(m_kit, binType);
    QVERIFY(bin.loadAll());
    // Restore and delete act on the selection; with none they would not reach the device.
    bin.selectOnly(0);
    auto run = [&] {
        if (operation == 0)
            bin.model.fileRestore();
        else if (operation == 1)
            bin.model.fileDeletePermanently();
        else
            bin.model.fileClearUp();
    };
    QVERIFY(m_kit.fail(command, 4003, "bin is busy"));
    QVERIFY(bin.toastOf(run));
    QCOMPARE(bin.feedback.lastToast(), 100231);
    // The device's text "bin is busy" is shown with a capital and a full stop.
    QCOMPARE(bin.feedback.lastText(), QStringLiteral("Bin is busy."));
    QCOMPARE(bin.model.rowCount(), 3);
    QCOMPARE(bin.model.fileNum(), qint64(3));
    // Every loading overlay that was shown must also have been hidden, even after a failure.
    QCOMPARE(bin.feedback.shown.count(), bin.feedback.hidden.count());

    m_kit.m_session.setOnline(false);
    // Cleared so that the next toast checked comes from the offline attempt.
    bin.feedback.clear();
    QVERIFY(bin.toastOf(run));
    QCOMPARE(bin.feedback.lastToast(), int(ToastCode::NetworkError));
    QCOMPARE(bin.model.rowCount(), 3);
}

void TestRecycleList::emptyingTheBin()
{
    QVERIFY(binOf(4));
    Bin bin(m_kit, binType);
    QVERIFY(bin.loadAll());
    QVERIFY(bin.toastOf([&] { bin.model.fileClearUp(); }));
    QCOMPARE(bin.feedback.lastToast(), 100230);
    QCOMPARE(bin.model.rowCount(), 0);
    QCOMPARE(bin.model.fileNum(), qint64(0));
    QCOMPARE(bin.feedback.lastState(), int(BaseModel::DS_Empty));

    // An empty bin sends nothing.
    QVERIFY(m_kit.m_sim.clearRequests());
    // The log was emptied just before, since the successful clear-up above sent a oneKeyDelete of
    // its own.
    bin.model.fileClearUp();
    bin.model.fileDeletePermanently();
    QVERIFY(bin.settle());
    QCOMPARE(m_kit.sent("oneKeyDelete").size(), 0);
    QCOMPARE(m_kit.sent("deleteRecycleFile").size(), 0);
}

void TestRecycleList::nothingSelectedOrNotABin()
{
    QVERIFY(binOf(2));
    Bin bin(m_kit, binType);
    QVERIFY(bin.loadAll());
    bin.model.singleSelect(-1);
    bin.model.fileRestore();
    QCOMPARE(bin.feedback.lastToast(), int(ToastCode::NothingSelected));
    QCOMPARE(bin.feedback.lastLevel(), int(ToastInfo));

    Bin other(m_kit); // not typed as the bin: sends nothing
    QVERIFY(other.settle());
    QCOMPARE(other.model.rowCount(), 0);
    // The single request is the first probe's load; the untyped one added none.
    QCOMPARE(m_kit.sent("getRecycleList").size(), 1);
}

// A permanent delete under way when the bin reloads while a page is out (it
// moves on): the answer still ends the tab-wide overlay, toasts, and the rows
// and the total follow what left.
void TestRecycleList::permanentDeleteAnsweredAfterTheBinMovedOn()
{
    QVERIFY(binOf(5));
    Bin bin(m_kit, binType);
    QVERIFY(bin.loadAll());
    bin.model.singleSelect(-1);
    bin.model.multiSelect(1);
    const QString gone = bin.names().at(1);
    // The session's counters are compared as differences, so loading shown during setup does not
    // matter.
    const int shown = m_kit.m_session.m_loadingShown;
    const int hidden = m_kit.m_session.m_loadingHidden;
    DeviceSimFixture::Fault hold;
    hold.command = QStringLiteral("deleteRecycleFile");
    hold.holdName = QStringLiteral("purge");
    QVERIFY(m_kit.m_sim.scriptFault(hold));
    bin.model.fileDeletePermanently();
    // Waits until the delete's reply is held, so the delete is surely under way before the list
    // reloads.
    QTRY_COMPARE(m_kit.m_sim.heldReplies("purge"), 1);
    hold.command = QStringLiteral("getRecycleList");
    hold.holdName = QStringLiteral("page");
    QVERIFY(m_kit.m_sim.scriptFault(hold));
    bin.model.refreshData();
    bin.model.fetchMore(QModelIndex());
    QTRY_COMPARE(m_kit.m_sim.heldReplies("page"), 1);
    bin.model.refreshData(); // a page is out: the bin moves on
    QVERIFY(bin.loadAll());

    // The delete is answered only now, after the reload has finished. The inner QVERIFY returns
    // from the lambda alone, not from the test.
    QVERIFY(bin.toastOf([&] { QVERIFY(m_kit.m_sim.releaseHeldReplies("purge")); }));

    QCOMPARE(bin.feedback.lastToast(), 100230);
    // The outdated page answer comes last; the counts below show that it neither brings back the
    // deleted row nor adds duplicates.
    QVERIFY(m_kit.m_sim.releaseHeldReplies("page"));
    QVERIFY(bin.loadAll());
    QCOMPARE(m_kit.m_session.m_loadingShown, shown + 1);
    QCOMPARE(m_kit.m_session.m_loadingHidden, hidden + 1);
    QVERIFY(!bin.names().contains(gone));
    QCOMPARE(bin.model.rowCount(), 4);
    QCOMPARE(bin.model.fileNum(), qint64(4));
}

QTEST_MAIN(TestRecycleList)
#include "tst_recyclelist.moc"

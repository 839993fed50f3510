// The copies the device runs, followed through the summary and the failed
// list against the test device server: one summary request at a time, a
// reload on anyone's retry, failed tasks paged, retried and deleted by their
// ids (also when the list moved under the answer), the short list refilled,
// a failed page that does not block the next, and the wording of a row.
#include "listtestkit.h"
#include "recorder.h"

#include "models/copy/copyfailmodel.h"
#include "models/copy/copyfilemodel.h"
#include "answercount.h"

#include <algorithm>

class TestCopyModels : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(m_kit.start(), qPrintable(m_kit.m_sim.errorString())); }
    // The device's jobs log: they end before the test logger closes.
    void cleanupTestCase() { m_kit.end(); }
    void init();

    void summaryFollowsTheCopies();
    void summaryOfAFailedRequestIsNoCopies();
    void anyRetryWakesTheSummary();
    void failedTasksArePaged();
    void retriedAndDeleted_data();
    void retriedAndDeleted();
    void selectAllTakesEveryFailedTask();
    void selectAllUnderAChange_data();
    void selectAllUnderAChange();
    void failedPageSaysAllStopped();
    void answerRemovesTheTasksByTheirIds();
    void shortListIsRefilled();
    void failedPageDoesNotBlockTheNext();
    void rowWording_data();
    void rowWording();

private:
    // A copy of docs/<name> into /dest that fails `fails` times; its id.
    qint64 copy(const QString& name, int fails = 0, int steps = 1)
    {
        const QJsonObject r = m_kit.m_sim.control("copytask/add",
            {{"deviceId", m_kit.m_sim.deviceId(0)}, {"from", "/docs/" + name}, {"to", "/dest"}, {"fail", fails},
                {"steps", steps}, {"type", 1}});
        return qint64(r.value("data").toObject().value("curOperId").toDouble());
    }
    // n copies that fail once, run to their failure.
    QList<qint64> failedCopies(int n)
    {
        QList<qint64> ids;
        for (int i = 0; i < n; ++i) {
            const QString name = QStringLiteral("f%1.txt").arg(i, 3, 10, QLatin1Char('0'));
            m_kit.write("docs/" + name);
            ids << copy(name, 1);
        }
        step();
        return ids;
    }
    // One read of the summary: every running copy takes a step.
    void step()
    {
        // The answer comes on the service's thread: recorded here.
        Recorder read(m_kit.device(), &ZandorilDevice::rCopyFileLists);
        m_kit.device()->copyFileLists(ZR_HANDLE(this), 1, 1);
        QVERIFY(QTest::qWaitFor([&] { return !read.isEmpty(); }, 20000));
    }
    // Runs action and waits for n answers of the failed-list commands (the
    // models take each before the test sees it).
    template <typename Action>
    bool answers(int n, Action action)
    {
        return answerCount(m_kit.device(), {"rCopyFileFailLists", "rRetryCopyTask"}, n, action);
    }
    // The failed tasks the device holds now, as another client reads them.
    QList<qint64> failedOnDevice()
    {
        Recorder read(m_kit.device(), &ZandorilDevice::rCopyFileFailLists);
        m_kit.device()->copyFileFailLists(ZR_HANDLE(this), 1, 1000);
        QList<qint64> ids;
        if (QTest::qWaitFor([&] { return !read.isEmpty(); }, 20000)) {
            for (const CopyFileInfo& task : read.at(0).at(1).value<CopyFileFailListsResp>().list)
                ids << task.curOperId;
        }
        return ids;
    }
    // The ids the last request of command named, in ascending order.
    QList<qint64> sentIds(const QString& command)
    {
        QList<qint64> sent;
        for (const QJsonValue& id : m_kit.lastBody(command).value("curOperIds").toArray())
            sent << qint64(id.toDouble());
        std::sort(sent.begin(), sent.end());
        return sent;
    }
    static QList<qint64> sorted(QList<qint64> ids)
    {
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    QStringList names(const CopyFailModel& m) const
    {
        QStringList out;
        for (int i = 0; i < m.rowCount(); ++i)
            out << m.data(m.index(i), CopyFailModel::FileNameRole).toString();
        return out;
    }
    // The list, checked by an item-model tester, which also asks for more
    // like a view does; without it, pages come only when the test asks.
    struct Failed {
        explicit Failed(ZandorilDevice* zr, bool likeAView = true)
            : feedback(&model)
        {
            if (likeAView)
                tester.reset(new QAbstractItemModelTester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest));
            model.setZr(zr);
        }
        CopyFailModel model;
        std::unique_ptr<QAbstractItemModelTester> tester;
        Feedback feedback;
    };

    ListTestKit m_kit;
};

void TestCopyModels::init()
{
    QVERIFY(m_kit.m_sim.releaseHeldReplies());
    QVERIFY(m_kit.reset());
    QVERIFY(m_kit.mkdir("dest"));
    for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt", "e.txt"})
        QVERIFY(m_kit.write(QStringLiteral("docs/%1").arg(name)));
}

void TestCopyModels::summaryFollowsTheCopies()
{
    // The summary reads the first task only; a failed one there is the error.
    copy("b.txt", 1, 1);
    copy("a.txt", 0, 2);
    copy("c.txt", 0, 3);
    CopyFileModel summary;
    summary.setZr(m_kit.device());
    summary.setZr(m_kit.device()); // set again: still one reload per answer
    QSignalSpy answered(&summary, &CopyFileModel::hasFileChanged);

    // One request at a time: calls while one is out make one more request,
    // sent once the answer is in (it may predate a copy just started).
    QList<int> sentAtAnswer;
    connect(&summary, &CopyFileModel::hasFileChanged, this,
            [&] { sentAtAnswer << m_kit.sent("copyFileLists").size(); });
    summary.loadData();
    summary.loadData();
    summary.loadData();
    QVERIFY(answered.wait(20000));
    QCOMPARE(sentAtAnswer, QList<int>{1});
    QVERIFY(summary.hasFile());
    QCOMPARE(summary.fileNum(), 2); // b failed at its only step
    QVERIFY(summary.isError());

    QVERIFY(answered.size() > 1 || answered.wait(20000)); // the kept call
    QCOMPARE(sentAtAnswer, (QList<int>{1, 2}));
    QCOMPARE(summary.fileNum(), 1); // a copied
    QVERIFY(m_kit.exists("dest/a.txt"));
    summary.loadData();
    QVERIFY(answered.wait(20000));
    QVERIFY(!summary.hasFile());
    QCOMPARE(summary.fileNum(), 0);
    QVERIFY(m_kit.exists("dest/c.txt"));
    QCOMPARE(m_kit.sent("copyFileLists").size(), 3);
}

void TestCopyModels::summaryOfAFailedRequestIsNoCopies()
{
    copy("a.txt", 0, 5);
    CopyFileModel summary;
    summary.setZr(m_kit.device());
    QSignalSpy answered(&summary, &CopyFileModel::hasFileChanged);
    QVERIFY(m_kit.fail("copyFileLists", 500));
    summary.loadData();
    QVERIFY(answered.wait(20000));
    QVERIFY(!summary.hasFile());
    QCOMPARE(summary.fileNum(), 0);
    summary.loadData(); // not busy any more
    QVERIFY(answered.wait(20000));
    QVERIFY(summary.hasFile());
}

// A retry asked by another page (its own handle) still makes the summary read
// again: that is how the banner learns that copies run again.
void TestCopyModels::anyRetryWakesTheSummary()
{
    const qint64 id = copy("a.txt", 1);
    step();
    CopyFileModel summary;
    summary.setZr(m_kit.device());
    QSignalSpy answered(&summary, &CopyFileModel::hasFileChanged);
    m_kit.device()->retryCopyTask(ZR_HANDLE(this), {{0, id}});
    QVERIFY(answered.wait(20000));
    QCOMPARE(m_kit.sent("copyFileLists").size(), 2);
    QVERIFY(m_kit.exists("dest/a.txt")); // the read ran the retried copy
}

void TestCopyModels::failedTasksArePaged()
{
    failedCopies(51);
    Failed f(m_kit.device(), false);
    QVERIFY(!f.model.canFetchMore(QModelIndex())); // nothing before the first reset
    QVERIFY(answers(1, [&] { f.model.resetData(); }));
    QCOMPARE(f.model.count(), 50);
    QCOMPARE(f.model.fileNum(), 51);
    QVERIFY(f.model.canFetchMore(QModelIndex()));
    QVERIFY(answers(1, [&] {
        f.model.fetchMore(QModelIndex());
        f.model.fetchMore(QModelIndex()); // one page at a time
    }));
    QCOMPARE(f.model.count(), 51);
    QVERIFY(!f.model.canFetchMore(QModelIndex()));
    QCOMPARE(m_kit.sent("copyFileFailLists").size(), 2);
    QCOMPARE(m_kit.lastBody("copyFileFailLists").value("pageNo").toInt(), 2);
    QCOMPARE(f.feedback.shown.size(), 1); // the overlay covers the first page only
}

// 70 failed copies, the first page of 50 shown: the head box pages in the
// rest and ticks only then, and "delete the ticked" names every task.
void TestCopyModels::selectAllTakesEveryFailedTask()
{
    const QList<qint64> ids = failedCopies(70);
    Failed f(m_kit.device(), false);
    QVERIFY(answers(1, [&] { f.model.resetData(); }));
    QCOMPARE(f.model.count(), 50);
    f.model.allSelect();
    QVERIFY(!f.model.isAll()); // not while 20 are not listed
    QTRY_COMPARE_WITH_TIMEOUT(f.model.count(), 70, 20000);
    QTRY_VERIFY_WITH_TIMEOUT(f.model.isAll(), 20000);
    QVERIFY(!f.model.property("fetchingAll").toBool());
    QVERIFY(answers(1, [&] { f.model.batchDel(); }));
    QCOMPARE(sentIds("deleteCopyFailLists"), sorted(ids));
}

void TestCopyModels::selectAllUnderAChange_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("a listed task deleted by another client") << "delete";
    QTest::newRow("a listed task retried by another client") << "retry";
    QTest::newRow("a task failing meanwhile") << "fail";
}

// 70 failed copies, the first page of 50 shown; select all, and the failed
// list changes while page 2 is on its way (the server holds it until then).
// Every failed task there is now is ticked, once, and "delete the ticked"
// sends each of them once and empties the list.
void TestCopyModels::selectAllUnderAChange()
{
    QFETCH(QString, change);
    const QList<qint64> ids = failedCopies(70);
    Failed f(m_kit.device(), false);
    QVERIFY(answers(1, [&] { f.model.resetData(); }));
    QCOMPARE(f.model.count(), 50);
    DeviceSimFixture::Fault hold;
    hold.command = QStringLiteral("copyFileFailLists");
    hold.holdBefore = true;
    hold.holdName = QStringLiteral("next");
    QVERIFY(m_kit.m_sim.scriptFault(hold));
    f.model.allSelect();
    QVERIFY(QTest::qWaitFor([&] { return m_kit.m_sim.heldReplies("next") == 1; }, 20000));
    if (change == QLatin1String("fail")) {
        QVERIFY(m_kit.write("docs/late.txt"));
        QVERIFY(copy("late.txt", 1) != 0);
        step();
    } else {
        const bool retry = change == QLatin1String("retry");
        // Both answer on the retry's signal.
        Recorder done(m_kit.device(), &ZandorilDevice::rRetryCopyTask);
        retry ? m_kit.device()->retryCopyTask(ZR_HANDLE(this), {{0, ids.at(10)}})
              : m_kit.device()->deleteCopyFailLists(ZR_HANDLE(this), {{0, ids.at(10)}});
        QVERIFY(QTest::qWaitFor([&] { return !done.isEmpty(); }, 20000));
        QVERIFY(done.at(0).at(1).value<APIBase>().Success());
    }
    QVERIFY(m_kit.m_sim.releaseHeldReplies("next"));
    QTRY_VERIFY_WITH_TIMEOUT(!f.model.fetchingAll() && !f.model.canFetchMore(QModelIndex()), 20000);

    const QList<qint64> there = failedOnDevice();
    QCOMPARE(there.size(), change == QLatin1String("fail") ? 71 : 69);
    const QSet<qint64> want(there.cbegin(), there.cend());
    QList<qint64> held;
    for (const QVariant& id : BaseModel::heldOf(f.model.selectionSnapshot()).ids())
        held << id.toLongLong();
    const QSet<qint64> ticked(held.cbegin(), held.cend());
    QVERIFY2(ticked == want && held.size() == there.size() && f.model.count() == there.size(),
             qPrintable(QStringLiteral("%1 rows, %2 ticked: %3 ticked twice, %4 failed tasks never ticked, %5 ticked "
                                       "but gone")
                            .arg(f.model.count())
                            .arg(held.size())
                            .arg(held.size() - ticked.size())
                            .arg((want - ticked).size())
                            .arg((ticked - want).size())));
    QVERIFY(f.model.isAll());
    QCOMPARE(f.model.fileNum(), qint64(there.size()));

    QVERIFY(answers(1, [&] { f.model.batchDel(); }));
    QCOMPARE(sentIds("deleteCopyFailLists"), sorted(there));
    QCOMPARE(failedOnDevice(), QList<qint64>());
    QCOMPARE(f.model.count(), 0);
}

// Page 2 fails under select all: "all" ends with words that say so, with the
// device's reason and what is selected.
void TestCopyModels::failedPageSaysAllStopped()
{
    failedCopies(70);
    Failed f(m_kit.device(), false);
    QVERIFY(answers(1, [&] { f.model.resetData(); }));
    QVERIFY(m_kit.fail("copyFileFailLists", 2001, "disk asleep"));
    f.model.allSelect();
    QTRY_COMPARE_WITH_TIMEOUT(f.feedback.lastText(),
                              QStringLiteral("Select all stopped: 50 of 70 items are selected. Disk asleep."), 20000);
    QCOMPARE(f.feedback.lastLevel(), int(ToastError));
    QVERIFY(!f.model.fetchingAll());
    QVERIFY(!f.model.isAll());
    QCOMPARE(BaseModel::heldOf(f.model.selectionSnapshot()).size(), 50);
}

void TestCopyModels::retriedAndDeleted_data()
{
    QTest::addColumn<bool>("retry");
    QTest::addColumn<bool>("batch");
    QTest::newRow("retry one") << true << false;
    QTest::newRow("delete one") << false << false;
    QTest::newRow("retry the ticked") << true << true;
    QTest::newRow("delete the ticked") << false << true;
}

void TestCopyModels::retriedAndDeleted()
{
    QFETCH(bool, retry);
    QFETCH(bool, batch);
    const QList<qint64> ids = failedCopies(5);
    Failed f(m_kit.device());
    QVERIFY(answers(1, [&] { f.model.resetData(); }));
    QCOMPARE(names(f.model), (QStringList {"f000.txt", "f001.txt", "f002.txt", "f003.txt", "f004.txt"}));
    if (batch) {
        f.model.multiSelect(1);
        f.model.multiSelect(3);
        f.model.multiSelect(9); // outside: ignored
        QVERIFY(f.model.isCheck());
        QVERIFY(!f.model.isAll());
        QVERIFY(answers(1, [&] { retry ? f.model.batchTry() : f.model.batchDel(); }));
    } else {
        QVERIFY(answers(1, [&] { retry ? f.model.singleTry(3) : f.model.singleDel(3); }));
    }

    const QStringList left = batch ? QStringList {"f000.txt", "f002.txt", "f004.txt"}
                                   : QStringList {"f000.txt", "f001.txt", "f002.txt", "f004.txt"};
    QCOMPARE(names(f.model), left);
    QCOMPARE(f.model.fileNum(), qint64(left.size()));
    QVERIFY(!f.model.isCheck());
    const QJsonArray sent = m_kit.lastBody(retry ? "retryCopyTask" : "deleteCopyFailLists").value("curOperIds").toArray();
    QCOMPARE(sent.size(), batch ? 2 : 1);
    QCOMPARE(qint64(sent.last().toDouble()), ids.at(3)); // 64-bit ids travel whole
    step(); // a retried task runs again, and this time copies
    QCOMPARE(m_kit.exists("dest/f003.txt"), retry);
}

// The answer names tasks, not rows: when the list changed while it was out,
// the tasks named are the ones that go.
void TestCopyModels::answerRemovesTheTasksByTheirIds()
{
    failedCopies(5);
    Failed f(m_kit.device());
    QVERIFY(answers(1, [&] { f.model.resetData(); }));
    DeviceSimFixture::Fault slow;
    slow.command = QStringLiteral("retryCopyTask");
    slow.delayMs = 300;
    QVERIFY(m_kit.m_sim.scriptFault(slow));
    QVERIFY(answers(2, [&] {
        f.model.singleTry(3); // answered late
        f.model.singleDel(0); // answered first: the rows move up
    }));
    QCOMPARE(names(f.model), (QStringList {"f001.txt", "f002.txt", "f004.txt"}));
    QCOMPARE(f.model.fileNum(), 3);
}

void TestCopyModels::shortListIsRefilled()
{
    failedCopies(55);
    Failed f(m_kit.device(), false);
    QVERIFY(answers(1, [&] { f.model.resetData(); }));
    QCOMPARE(f.model.count(), 50);
    for (int row = 0; row < 20; ++row)
        f.model.multiSelect(row);
    QVERIFY(answers(2, [&] { f.model.batchDel(); }));
    // 30 rows shown of 35: read again from page 1.
    QCOMPARE(f.model.count(), 35);
    QCOMPARE(f.model.fileNum(), 35);
    QCOMPARE(m_kit.lastBody("copyFileFailLists").value("pageNo").toInt(), 1);
}

void TestCopyModels::failedPageDoesNotBlockTheNext()
{
    failedCopies(2);
    Failed f(m_kit.device());
    QVERIFY(m_kit.fail("copyFileFailLists", 500, "device asleep"));
    QVERIFY(answers(1, [&] { f.model.resetData(); }));
    QCOMPARE(f.feedback.lastState(), 2);
    QCOMPARE(f.feedback.lastStateText(), QStringLiteral("device asleep"));
    QCOMPARE(f.feedback.hidden.size(), f.feedback.shown.size());
    QVERIFY(answers(1, [&] { f.model.resetData(); })); // asks again
    QCOMPARE(f.model.count(), 2);
    QCOMPARE(m_kit.sent("copyFileFailLists").size(), 2);
}

void TestCopyModels::rowWording_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("tagFile");
    QTest::addColumn<int>("failcode");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("error");
    QTest::newRow("personal") << 3 << "/home/Photos/x.jpg" << 2002 << "Copy to person：Photos" << "Without permission";
    QTest::newRow("dotted folder") << 1 << "/a/Photos.2020/x.jpg" << 2014 << "Copy to person：Photos"
                                   << "Capacity is full";
    QTest::newRow("samba") << 2 << "/share/Music/a.mp3" << 404 << "Copy to SMB：Music" << "File does not exist";
    QTest::newRow("peripheral") << 5 << "x.jpg" << 20204 << "Copy to peripheral：x" << "Peripheral by remove";
    QTest::newRow("group") << 9 << "/g/x.jpg" << 6004 << "Copy to group：Family" << "Group is not exit";
    QTest::newRow("kind 0") << 0 << "/a/b/x.jpg" << 500 << ""
                            << "Copy To failed: the device could not carry out this request (code 500).";
    QTest::newRow("kind 12") << 12 << "/a/b/x.jpg" << 2201 << "" << "Unauthorized operation";
}

void TestCopyModels::rowWording()
{
    QFETCH(int, type);
    QFETCH(QString, tagFile);
    QFETCH(int, failcode);
    QFETCH(QString, target);
    QFETCH(QString, error);
    CopyFileInfo task;
    task.type = type;
    task.tagFile = tagFile;
    task.groupName = QStringLiteral("Family");
    QCOMPARE(CopyFailModel::targetText(task), target);
    QCOMPARE(CopyFailModel::errorText(failcode), error);
}

QTEST_MAIN(TestCopyModels)
#include "tst_copymodels.moc"

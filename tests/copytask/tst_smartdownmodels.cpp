// Downloads the device runs, steered through the two lists against the test
// device server: tasks added into a folder the picker gives, paused, resumed
// and deleted one by one and all at once, whether the list is paused, the
// finished ones paged and deleted with their files, a failed page that does
// not block the next, and what a row shows.
#include "listtestkit.h"
#include "recorder.h"

#include "models/smartdown/smartdownfinishmodel.h"
#include "models/smartdown/smartdownmodel.h"
#include "answercount.h"
#include "utils/common.h"
#include "utils/utils.h"

#include <QtCore/QSet>

#include <algorithm>

namespace {

QString link(int n, const QString& extra = QString())
{
    return QStringLiteral("https://files.example/get/movie%1.mkv?size=4096%2").arg(n).arg(extra);
}

} // namespace

class TestSmartDownModels : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(m_kit.start(), qPrintable(m_kit.m_sim.errorString())); }
    // The device's jobs log: they end before the test logger closes.
    void cleanupTestCase() { m_kit.end(); }
    void init();

    void addedPausedResumedDeleted();
    void wholeListCommands_data();
    void wholeListCommands();
    void finishedTasksPaged();
    void finishedDeletedWithTheirFiles();
    void failedFinishedPageDoesNotBlockTheNext();
    void failedCommandsKeepTheList();
    void chosenTasksOutliveTheReads();
    void finishedSelectAllUnderAChange_data();
    void finishedSelectAllUnderAChange();
    void inProgressSelectAllThroughAReload();
    void rowsShowTheTask();

private:
    template <typename Model>
    struct Tasks {
        explicit Tasks(ZandorilDevice* zr)
            : tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest)
            , feedback(&model)
        {
            model.setZr(zr);
        }
        Model model;
        QAbstractItemModelTester tester;
        Feedback feedback;
    };
    // Runs action and waits for n answers of the download-task commands (the
    // models take each before the test sees it).
    template <typename Action>
    bool answers(int n, Action action)
    {
        return answerCount(m_kit.device(), {"rBtGetTaskList", "rBtAddTask", "rBtOperateTask", "rBtDeleteTask"}, n, action);
    }
    // Adds through the model, as the page does after the picker; the answer
    // reloads the list.
    template <typename Model>
    bool add(Model& model, const QString& resource)
    {
        // The answer reloads the list.
        return answers(2, [&] { model.addTaskSource(folder(), resource); });
    }
    QVariantMap folder() { return {{"fid", m_kit.id("Downloads")}, {"serialNo", "S"}, {"name", "Downloads"}}; }
    QList<int> statuses(const SmartDownModel& m) const
    {
        QList<int> out;
        for (int i = 0; i < m.rowCount(); ++i)
            out << m.data(m.index(i), SmartDownModel::StatusRole).toInt();
        return out;
    }
    // The downIds of a list (1 in progress, 2 finished) as the device holds
    // it now, read by another client.
    QStringList onDevice(int vType)
    {
        Recorder read(m_kit.device(), &ZandorilDevice::rBtGetTaskList);
        m_kit.device()->btGetTaskList(ZR_HANDLE(this), vType, 1, 1000);
        QStringList ids;
        if (QTest::qWaitFor([&] { return !read.isEmpty(); }, 20000)) {
            for (const SmartDownInfo& task : read.at(0).at(1).value<BTGetTaskListResp>().list)
                ids << task.downId;
        }
        return ids;
    }
    // Another client's command; true once the device said yes.
    template <typename Signal, typename Call>
    bool elsewhere(Signal answer, Call call)
    {
        Recorder done(m_kit.device(), answer);
        call(ZR_HANDLE(this));
        return QTest::qWaitFor([&] { return !done.isEmpty(); }, 20000)
            && done.at(0).at(1).template value<APIBase>().Success();
    }
    static QStringList heldIds(const QVariant& held)
    {
        QStringList ids;
        for (const QVariant& id : BaseModel::heldOf(held).ids())
            ids << id.toString();
        return ids;
    }
    // Runs every task in progress to its end (four reads of the running list).
    void finishAll()
    {
        for (int i = 0; i < 4; ++i) {
            // The answer comes on the service's thread: recorded here.
            Recorder read(m_kit.device(), &ZandorilDevice::rBtGetTaskList);
            m_kit.device()->btGetTaskList(ZR_HANDLE(this), 1, 1, 50);
            QVERIFY(QTest::qWaitFor([&] { return !read.isEmpty(); }, 20000));
        }
    }

    ListTestKit m_kit;
};

void TestSmartDownModels::init()
{
    QVERIFY(m_kit.reset());
    QVERIFY(m_kit.mkdir("Downloads"));
    // A folder id of the download command is 32-bit on the wire.
    QCOMPARE(m_kit.m_sim.control("fileId/pin", {{"deviceId", m_kit.m_sim.deviceId(0)}, {"path", "/Downloads"},
                                                {"id", 71000}}).value("code").toInt(), 1);
}

void TestSmartDownModels::addedPausedResumedDeleted()
{
    Tasks<SmartDownModel> t(m_kit.device());
    QSignalSpy state(&t.model, &SmartDownModel::taskStateChanged);
    QVERIFY(answers(2, [&] { t.model.addTaskSource(folder(), link(1)); }));
    const QJsonObject sent = m_kit.lastBody("bt_AddTask");
    QCOMPARE(sent.value("resource").toString(), link(1));
    QCOMPARE(qint64(sent.value("saveDirId").toDouble()), m_kit.id("Downloads"));
    QCOMPARE(sent.value("isExternal").toBool(), false);
    QCOMPARE(t.model.fileNum(), 1); // the answer reloaded the list
    QCOMPARE(statuses(t.model), QList<int> {2});
    QCOMPARE(t.model.taskState(), 0);

    QVERIFY(answers(2, [&] { t.model.pauseTask(0); }));
    QCOMPARE(statuses(t.model), QList<int> {3});
    QCOMPARE(t.model.taskState(), 1);
    QVERIFY(add(t.model, link(2)));
    QCOMPARE(statuses(t.model), (QList<int> {3, 2}));
    QCOMPARE(t.model.taskState(), 2); // some paused

    QVERIFY(answers(2, [&] { t.model.startTask(0); }));
    QCOMPARE(statuses(t.model), (QList<int> {2, 2}));
    QCOMPARE(t.model.taskState(), 0);
    QCOMPARE(m_kit.lastBody("bt_OperateTask").value("operate").toInt(), 2);

    QVERIFY(answers(2, [&] { t.model.deleteTask(1, true); }));
    QCOMPARE(t.model.fileNum(), 1);
    QCOMPARE(t.model.data(t.model.index(0), SmartDownModel::FileNameRole).toString(), QStringLiteral("movie1.mkv"));
    QVERIFY(state.size() >= 5);
    QVERIFY(t.feedback.hidden.size() >= t.feedback.shown.size());
}

void TestSmartDownModels::wholeListCommands_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("operate");
    QTest::addColumn<int>("vType");
    QTest::addColumn<QList<int>>("after");
    QTest::newRow("all pause") << "allPause" << 1 << 2 << QList<int> {3, 3};
    QTest::newRow("all start") << "allStart" << 2 << 2 << QList<int> {2, 2};
    QTest::newRow("all delete") << "allDelete" << 3 << 3 << QList<int> {};
}

void TestSmartDownModels::wholeListCommands()
{
    QFETCH(QString, command);
    QFETCH(int, operate);
    QFETCH(int, vType);
    QFETCH(QList<int>, after);
    Tasks<SmartDownModel> t(m_kit.device());
    t.model.allPause(); // nothing listed yet: nothing sent
    QCOMPARE(m_kit.sent("bt_OperateTask").size(), 0);
    QVERIFY(add(t.model, link(1)));
    QVERIFY(add(t.model, link(2)));
    QVERIFY(answers(2, [&] { t.model.pauseTask(0); }));
    QCOMPARE(statuses(t.model), (QList<int> {3, 2}));
    QVERIFY(m_kit.m_sim.clearRequests());

    QVERIFY(answers(2, [&] {
        if (command == "allDelete")
            t.model.allDelete(false);
        else
            QMetaObject::invokeMethod(&t.model, qPrintable(command));
    }));
    QCOMPARE(statuses(t.model), after);
    const QJsonObject sent = m_kit.lastBody("bt_OperateTask");
    QCOMPARE(sent.value("operate").toInt(), operate);
    QCOMPARE(sent.value("vType").toInt(), vType);
    QCOMPARE(sent.value("downId").toString(), QString());
    if (after.isEmpty()) {
        QCOMPARE(t.feedback.lastState(), 1);
        QCOMPARE(t.feedback.lastStateText(), QStringLiteral("No File"));
    }
}

void TestSmartDownModels::finishedTasksPaged()
{
    QVERIFY(answers(51, [&] {
        for (int i = 0; i < 51; ++i)
            m_kit.device()->btAddTask(ZR_HANDLE(this), link(i), 0, QString(), m_kit.id("Downloads"), QString());
    }));
    finishAll();
    Tasks<SmartDownFinishModel> t(m_kit.device());
    QVERIFY(t.model.canFetchMore(QModelIndex()));
    // The item-model tester asks for more like a view, until nothing is left.
    QVERIFY(answers(2, [&] {
        t.model.fetchMore(QModelIndex());
        t.model.fetchMore(QModelIndex()); // one page at a time
    }));
    QCOMPARE(t.model.fileNum(), 51);
    QCOMPARE(m_kit.sent("bt_GetTaskList").size(), 4 + 2);
    QVERIFY(!t.model.canFetchMore(QModelIndex()));
    QCOMPARE(m_kit.lastBody("bt_GetTaskList").value("pageNo").toInt(), 2);
    QCOMPARE(m_kit.lastBody("bt_GetTaskList").value("vType").toInt(), 2);
}

void TestSmartDownModels::finishedDeletedWithTheirFiles()
{
    Tasks<SmartDownModel> running(m_kit.device());
    QVERIFY(add(running.model, link(1)));
    QVERIFY(add(running.model, link(2)));
    QVERIFY(add(running.model, link(3)));
    finishAll();
    QVERIFY(m_kit.exists("Downloads/movie1.mkv"));
    Tasks<SmartDownFinishModel> t(m_kit.device());
    QVERIFY(answers(1, [&] { t.model.fetchMore(QModelIndex()); }));
    QCOMPARE(t.model.fileNum(), 3);
    const QString first = t.model.data(t.model.index(0), SmartDownFinishModel::FileNameRole).toString();

    // The answer empties the list, and the view (the tester) asks page 1 again.
    QVERIFY(answers(2, [&] { t.model.deleteIndex(0, true); }));
    QCOMPARE(t.model.fileNum(), 2);
    QVERIFY(!m_kit.exists("Downloads/" + first));

    t.model.multiSelect(0);
    t.model.singleSelect(1);
    QCOMPARE(t.model.selectNum(), 1);
    t.model.singleSelect(1); // the only selected row: cleared
    QVERIFY(!t.model.isCheck());
    t.model.allSelect();
    QVERIFY(t.model.isAll());
    QVERIFY(answers(2, [&] { t.model.deleteSelect(false); }));
    const QJsonArray ids = m_kit.lastBody("bt_DeleteTask").value("downId").toArray();
    QCOMPARE(ids.size(), 2);
    QCOMPARE(t.model.fileNum(), 0);
    QCOMPARE(QDir(m_kit.root() + "/Downloads").entryList(QDir::Files).size(), 2); // files kept
    t.model.allDelete(false); // nothing listed: nothing sent
    QCOMPARE(m_kit.sent("bt_OperateTask").size(), 0);
}

void TestSmartDownModels::failedFinishedPageDoesNotBlockTheNext()
{
    Tasks<SmartDownModel> running(m_kit.device());
    QVERIFY(add(running.model, link(1)));
    finishAll();
    Tasks<SmartDownFinishModel> t(m_kit.device());
    QVERIFY(m_kit.fail("bt_GetTaskList", 500, "device asleep"));
    QVERIFY(answers(1, [&] { t.model.fetchMore(QModelIndex()); }));
    QCOMPARE(t.feedback.lastState(), 2);
    QCOMPARE(t.feedback.lastStateText(), QStringLiteral("device asleep"));
    QVERIFY(answers(1, [&] { t.model.fetchMore(QModelIndex()); })); // the same page again
    QCOMPARE(t.model.fileNum(), 1);
    QCOMPARE(m_kit.lastBody("bt_GetTaskList").value("pageNo").toInt(), 1);
    QVERIFY(answers(1, [&] {
        t.model.refershData();
        t.model.fetchMore(QModelIndex());
    }));
    QCOMPARE(t.model.fileNum(), 1);
}

void TestSmartDownModels::failedCommandsKeepTheList()
{
    Tasks<SmartDownModel> t(m_kit.device());
    QVERIFY(add(t.model, link(1)));
    QVERIFY(m_kit.m_sim.clearRequests());
    QVERIFY(answers(1, [&] { t.model.addTaskSource(folder(), link(1)); })); // already a task
    QCOMPARE(t.feedback.lastLevel(), 2);
    QCOMPARE(t.feedback.lastText(), QStringLiteral("That download is already a task."));
    QCOMPARE(m_kit.sent("bt_GetTaskList").size(), 0); // not reloaded
    QCOMPARE(t.model.fileNum(), 1);

    QVERIFY(m_kit.fail("bt_GetTaskList", 500, "busy"));
    QVERIFY(answers(1, [&] { t.model.loadData(); }));
    QCOMPARE(t.feedback.lastText(), QStringLiteral("Busy.")); // a toast over the rows kept
    QCOMPARE(t.model.fileNum(), 1);
}

// The list in progress is read every ten seconds: the task chosen stays
// chosen by its id wherever it moves; a task that finished under an open
// delete question has left the list, and its answer deletes nothing, least of
// all the finished download.
void TestSmartDownModels::chosenTasksOutliveTheReads()
{
    Tasks<SmartDownModel> t(m_kit.device());
    QVERIFY(add(t.model, link(1)));
    QVERIFY(answers(2, [&] { t.model.pauseTask(0); }));
    QVERIFY(add(t.model, link(2)));
    QVERIFY(add(t.model, link(3))); // movie1 paused, movie2 and movie3 at 50% and 25%
    auto name = [&](int row) { return t.model.data(t.model.index(row), SmartDownModel::FileNameRole).toString(); };
    auto selected = [&](int row) { return t.model.data(t.model.index(row), SmartDownModel::SelectedRole).toBool(); };
    t.model.singleSelect(1);
    const QVariant movie2 = t.model.selectionSnapshot();
    t.model.singleSelect(2);
    const QVariant movie3 = t.model.selectionSnapshot();
    QVERIFY(answers(1, [&] { t.model.loadData(); }));
    QVERIFY(answers(1, [&] { t.model.loadData(); })); // movie2 finished
    QCOMPARE(t.model.fileNum(), 2);
    QCOMPARE(name(1), QStringLiteral("movie3.mkv"));
    QVERIFY(selected(1));
    QCOMPARE(t.model.selectNum(), 1);

    QVERIFY(m_kit.m_sim.clearRequests());
    t.model.actOn(BaseModel::heldOf(movie2), [&] { t.model.deleteTask(1, true); });
    t.model.actOn(BaseModel::heldOf(movie2), [&] { t.model.deleteSelect(true); });
    QVERIFY(answers(2, [&] {
        t.model.actOn(BaseModel::heldOf(movie3), [&] { t.model.deleteTask(0, false); });
    }));
    // Requests go out in order: the one delete sent is movie3's.
    QCOMPARE(m_kit.sent("bt_DeleteTask").size(), 0);
    QCOMPARE(m_kit.sent("bt_OperateTask").size(), 1);
    QCOMPARE(m_kit.lastBody("bt_OperateTask").value("operate").toInt(), 3);
    QVERIFY(m_kit.exists("Downloads/movie2.mkv"));
    QCOMPARE(t.model.fileNum(), 1);
    QCOMPARE(name(0), QStringLiteral("movie1.mkv"));
}

void TestSmartDownModels::finishedSelectAllUnderAChange_data()
{
    QTest::addColumn<bool>("finishing");
    QTest::newRow("a task finishing meanwhile") << true;
    QTest::newRow("a listed task deleted by another client") << false;
}

// 70 finished tasks, the first page of 50 shown; select all, and the
// finished list changes while page 2 is on its way (the server holds it
// until then). Every finished task there is now is ticked, once, and the
// delete of the ticked sends each of them once and empties the list.
void TestSmartDownModels::finishedSelectAllUnderAChange()
{
    QFETCH(bool, finishing);
    QVERIFY(answers(70, [&] {
        for (int i = 0; i < 70; ++i)
            m_kit.device()->btAddTask(ZR_HANDLE(this), link(i), 0, QString(), m_kit.id("Downloads"), QString());
    }));
    finishAll();
    SmartDownFinishModel model;
    model.setZr(m_kit.device());
    Feedback feedback(&model);
    QVERIFY(answers(1, [&] { model.fetchMore(QModelIndex()); }));
    QCOMPARE(model.fileNum(), 50);
    const QString listed = model.data(model.index(10), SmartDownFinishModel::FileNameRole).toString();

    DeviceSimFixture::Fault hold;
    hold.command = QStringLiteral("bt_GetTaskList");
    hold.holdBefore = true;
    hold.holdName = QStringLiteral("next");
    QVERIFY(m_kit.m_sim.scriptFault(hold));
    model.allSelect();
    QVERIFY(QTest::qWaitFor([&] { return m_kit.m_sim.heldReplies("next") == 1; }, 20000));
    if (finishing) {
        QVERIFY(elsewhere(&ZandorilDevice::rBtAddTask, [&](ZR_HANDLE h) {
            m_kit.device()->btAddTask(h, link(99), 0, QString(), m_kit.id("Downloads"), QString());
        }));
        finishAll();
    } else {
        const QString downId = BaseModel::heldOf(model.selectionSnapshot()).items.at(10).id.toString();
        QVERIFY(elsewhere(&ZandorilDevice::rBtDeleteTask,
                          [&](ZR_HANDLE h) { m_kit.device()->btDeleteTask(h, {downId}, true); }));
        QVERIFY(!m_kit.exists("Downloads/" + listed));
    }
    QVERIFY(m_kit.m_sim.releaseHeldReplies("next"));
    QTRY_VERIFY_WITH_TIMEOUT(!model.fetchingAll() && !model.canFetchMore(QModelIndex()), 20000);

    const QStringList there = onDevice(2);
    QCOMPARE(there.size(), finishing ? 71 : 69);
    const QSet<QString> want(there.cbegin(), there.cend());
    const QVariant held = model.selectionSnapshot();
    const QStringList ids = heldIds(held);
    const QSet<QString> ticked(ids.cbegin(), ids.cend());
    QVERIFY2(ticked == want && ids.size() == there.size() && model.fileNum() == there.size(),
             qPrintable(QStringLiteral("%1 rows, %2 ticked: %3 ticked twice, %4 finished tasks never ticked, %5 ticked "
                                       "but gone")
                            .arg(model.fileNum())
                            .arg(ids.size())
                            .arg(ids.size() - ticked.size())
                            .arg((want - ticked).size())
                            .arg((ticked - want).size())));
    QVERIFY2(model.isAll(), qPrintable(feedback.lastText()));

    QVERIFY(m_kit.m_sim.clearRequests());
    model.actOn(BaseModel::heldOf(held), [&] { model.deleteSelect(false); });
    QTRY_VERIFY_WITH_TIMEOUT(onDevice(2).isEmpty(), 20000);
    QCOMPARE(m_kit.sent("bt_DeleteTask").size(), 1);
    QStringList sent;
    for (const QJsonValue& id : m_kit.lastBody("bt_DeleteTask").value("downId").toArray())
        sent << id.toString();
    std::sort(sent.begin(), sent.end());
    QStringList all = there;
    std::sort(all.begin(), all.end());
    QCOMPARE(sent, all);
}

// Three tasks in progress, all ticked and held by a delete question; another
// client adds a task and the ten-second reading lands before the answer.
// The ticks stay on the three, the delete takes exactly them, and a select
// all afterwards takes the new task, once.
void TestSmartDownModels::inProgressSelectAllThroughAReload()
{
    for (int i = 1; i <= 3; ++i) {
        QVERIFY(elsewhere(&ZandorilDevice::rBtAddTask, [&](ZR_HANDLE h) {
            m_kit.device()->btAddTask(h, link(i), 0, QString(), m_kit.id("Downloads"), QString());
        }));
    }
    QVERIFY(elsewhere(&ZandorilDevice::rBtOperateTask, [&](ZR_HANDLE h) {
        m_kit.device()->btOperateTask(h, SmartDownBaseModel::OpPause, SmartDownBaseModel::AllTasks, QString(), false);
    }));
    Tasks<SmartDownModel> t(m_kit.device());
    QVERIFY(answers(1, [&] { t.model.loadData(); }));
    QCOMPARE(t.model.fileNum(), 3);
    t.model.allSelect();
    QVERIFY(t.model.isAll());
    const QVariant held = t.model.selectionSnapshot();
    const QStringList three = heldIds(held);
    QCOMPARE(three, onDevice(1));

    QVERIFY(elsewhere(&ZandorilDevice::rBtAddTask, [&](ZR_HANDLE h) {
        m_kit.device()->btAddTask(h, link(4), 0, QString(), m_kit.id("Downloads"), QString());
    }));
    QVERIFY(answers(1, [&] { t.model.loadData(); }));
    QCOMPARE(t.model.fileNum(), 4);
    QCOMPARE(t.model.selectNum(), 3);
    QVERIFY(!t.model.isAll());
    QCOMPARE(heldIds(t.model.selectionSnapshot()), three);

    QVERIFY(m_kit.m_sim.clearRequests());
    QVERIFY(answers(2, [&] { t.model.actOn(BaseModel::heldOf(held), [&] { t.model.deleteSelect(false); }); }));
    QStringList sent;
    for (const QJsonValue& id : m_kit.lastBody("bt_DeleteTask").value("downId").toArray())
        sent << id.toString();
    QCOMPARE(sent, three);
    QTRY_COMPARE_WITH_TIMEOUT(t.model.fileNum(), 1, 20000);
    const QStringList left = onDevice(1);
    QCOMPARE(left.size(), 1);
    t.model.allSelect();
    QVERIFY(t.model.isAll());
    QCOMPARE(heldIds(t.model.selectionSnapshot()), left);
}

void TestSmartDownModels::rowsShowTheTask()
{
    Tasks<SmartDownModel> t(m_kit.device());
    QVERIFY(add(t.model, link(7)));
    const QModelIndex row = t.model.index(0);
    QCOMPARE(t.model.data(row, SmartDownModel::PValRole).toDouble(), 0.25);
    QCOMPARE(t.model.data(row, SmartDownModel::ReceiveSizeRole).toString(), Utils::fileSizeFormat(1024));
    QCOMPARE(t.model.data(row, SmartDownModel::FileSizeRole).toString(), Utils::fileSizeFormat(4096));
    QCOMPARE(t.model.data(row, SmartDownModel::SpeedRole).toString(), Utils::fileSizeFormat(1024) + "/s");
    QCOMPARE(t.model.data(row, SmartDownModel::FileIconRole).toInt(), int(Common::MT_Video));
    QCOMPARE(t.model.data(t.model.index(3), SmartDownModel::FileNameRole), QVariant());
    QCOMPARE(SmartDownModel::statusTextOf(3), QStringLiteral("Pause"));
    QCOMPARE(SmartDownModel::exceptionTextOf(3), QStringLiteral("Capacity is not enough"));
    QCOMPARE(SmartDownModel::exceptionTextOf(42), QStringLiteral("Finish"));
}

QTEST_MAIN(TestSmartDownModels)
#include "tst_smartdownmodels.moc"

// Copy-task commands of the device file service against the test device
// server's background copies: tasks that move a step at each read of the
// summary and copy for real, tasks that fail on request and wait in the failed
// list with their 64-bit ids, retries and deletes that both answer on the
// retry's signal with the selection they were given, an empty delete that
// sends nothing, and stopping every running copy.

#include "commandtest.h"

class TestCopyTask : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(t.start(), qPrintable(t.m_sim.errorString())); }
    // The device's jobs log: they end before the test logger closes.
    void cleanupTestCase() { t.end(); }
    void init();

    void tasksRunAndFail();
    void failedTasksRetriedOrDeleted_data();
    void failedTasksRetriedOrDeleted();
    void emptySelections_data();
    void emptySelections();
    void stopEveryRunningCopy();
    void offlineStillSends();

private:
    qint64 start(const QString& from, int fails = 0, int steps = 2)
    {
        const QJsonObject r = t.m_sim.control("copytask/add",
            {{"deviceId", t.m_sim.deviceId(0)}, {"from", from}, {"to", "/dest"}, {"fail", fails}, {"steps", steps},
                {"type", 1}});
        return qint64(r.value("data").toObject().value("curOperId").toDouble());
    }
    CopyFileListsResp summary()
    {
        const QVariantList r = t.resultOf("rCopyFileLists", [&] { t.device().copyFileLists(t.handle(), 1, 1); });
        return r.size() == 2 ? r.at(1).value<CopyFileListsResp>() : CopyFileListsResp();
    }
    CopyFileFailListsResp failed()
    {
        const QVariantList r = t.resultOf("rCopyFileFailLists", [&] { t.device().copyFileFailLists(t.handle(), 1, 50); });
        return r.size() == 2 ? r.at(1).value<CopyFileFailListsResp>() : CopyFileFailListsResp();
    }
    // Runs onto failed tasks through the device service; every answer comes on rRetryCopyTask.
    QVariantList onFailed(bool retry, const QMap<int, qint64>& selection)
    {
        QueuedSpy neverSent(&t.device(), "rDeleteCopyFailLists");
        const QVariantList r = t.resultOf("rRetryCopyTask", [&] {
            if (retry)
                t.device().retryCopyTask(t.handle(), selection);
            else
                t.device().deleteCopyFailLists(t.handle(), selection);
        });
        neverSent.settle();
        return neverSent.isEmpty() ? r : QVariantList();
    }

    CommandTest t;
};

void TestCopyTask::init()
{
    QVERIFY(t.reset());
    for (const char* rel : {"docs/a.txt", "docs/b.txt", "docs/c.txt"})
        QVERIFY(t.write(rel, QByteArray("content of ") + rel));
    QVERIFY(t.mkdir("dest"));
}

void TestCopyTask::tasksRunAndFail()
{
    const qint64 ok = start("/docs/a.txt");
    const qint64 bad = start("/docs/b.txt", 1);
    QVERIFY(ok > 0xffffffffLL); // ids beyond 32 bits: a cut id names another task
    QVERIFY(bad > ok);

    CopyFileListsResp s = summary();
    QCOMPARE(s.code, 1);
    QCOMPARE(s.fileNum, 2);
    QVERIFY(!s.isError);
    QVERIFY(!t.exists("dest/a.txt"));

    s = summary(); // the second step: one copies, one fails
    QCOMPARE(s.fileNum, 0);
    QVERIFY(s.isError);
    QCOMPARE(t.m_sim.readDeviceFile(0, "dest/a.txt"), QByteArray("content of docs/a.txt"));
    QVERIFY(!t.exists("dest/b.txt"));

    const CopyFileFailListsResp f = failed();
    QCOMPARE(f.fileNum, 1);
    QCOMPARE(f.list.size(), 1);
    QCOMPARE(f.list.first().curOperId, bad);
    QCOMPARE(f.list.first().failcode, 2014);
    QCOMPARE(f.list.first().name, QStringLiteral("b.txt"));
    QCOMPARE(f.list.first().tagFile, QStringLiteral("/dest/b.txt"));
}

void TestCopyTask::failedTasksRetriedOrDeleted_data()
{
    QTest::addColumn<bool>("retry");
    QTest::newRow("retry") << true;
    QTest::newRow("delete") << false;
}

// Both answers come on rRetryCopyTask with the selection as it was given;
// rDeleteCopyFailLists is never emitted.
void TestCopyTask::failedTasksRetriedOrDeleted()
{
    QFETCH(bool, retry);
    const qint64 b = start("/docs/b.txt", 1, 1);
    const qint64 c = start("/docs/c.txt", 1, 1);
    summary();
    QCOMPARE(failed().list.size(), 2);
    const QMap<int, qint64> selection {{5, b}, {2, c}};

    const QVariantList r = onFailed(retry, selection);

    QCOMPARE(r.size(), 3);
    QCOMPARE(answerOf(r.at(1)).code, 1);
    QCOMPARE(mapOf(r.at(2)), selection);
    const QJsonArray sent = t.sent(retry ? "retryCopyTask" : "deleteCopyFailLists");
    QCOMPARE(sent.size(), 1);
    QCOMPARE(bodyOf(sent.first()).value("curOperIds").toArray(), (QJsonArray {double(c), double(b)}));
    QCOMPARE(failed().list.size(), 0);
    const CopyFileListsResp s = summary();
    QCOMPARE(t.exists("dest/b.txt"), retry); // retried tasks run again and copy
    QCOMPARE(t.exists("dest/c.txt"), retry);
    QCOMPARE(s.fileNum, 0);
}

void TestCopyTask::emptySelections_data()
{
    QTest::addColumn<bool>("retry");
    QTest::addColumn<int>("requests");
    QTest::addColumn<int>("code");
    // A retry of nothing goes out with "curOperIds" null, and the device says no;
    // a delete of nothing never goes out.
    QTest::newRow("retry nothing") << true << 1 << 1007;
    QTest::newRow("delete nothing") << false << 0 << 1;
}

void TestCopyTask::emptySelections()
{
    QFETCH(bool, retry);
    QFETCH(int, requests);
    QFETCH(int, code);
    start("/docs/b.txt", 1, 1);
    summary();

    const QVariantList r = onFailed(retry, {});

    QCOMPARE(answerOf(r.at(1)).code, code);
    QVERIFY(mapOf(r.at(2)).isEmpty());
    const QJsonArray sent = t.sent(retry ? "retryCopyTask" : "deleteCopyFailLists");
    QCOMPARE(sent.size(), requests);
    if (requests > 0)
        QVERIFY(bodyOf(sent.first()).value("curOperIds").isNull());
    QCOMPARE(failed().list.size(), 1);
}

void TestCopyTask::stopEveryRunningCopy()
{
    start("/docs/a.txt", 0, 5);
    start("/docs/b.txt", 1, 1);
    QCOMPARE(summary().fileNum, 1);

    const QVariantList r = t.resultOf("rCleanCopyFileLists", [&] { t.device().cleanCopyFileLists(t.handle(), 0); });

    QCOMPARE(answerOf(r.at(1)).code, 1);
    QCOMPARE(bodyOf(t.sent("cleanCopyFileLists").first()).value("operationType").toInt(-1), 0);
    const CopyFileListsResp s = summary();
    QCOMPARE(s.fileNum, 0);
    QVERIFY(s.isError); // the failed one waits in its list
    QCOMPARE(failed().list.size(), 1);
    QVERIFY(!t.exists("dest/a.txt"));
}

void TestCopyTask::offlineStillSends()
{
    t.m_session.setOnline(false);
    const QVariantList r = onFailed(false, {{0, 5000000001LL}});
    QCOMPARE(answerOf(r.at(1)).code, -1);
    QCOMPARE(mapOf(r.at(2)), (QMap<int, qint64> {{0, 5000000001LL}}));
    QCOMPARE(t.m_sim.requests().size(), 0);
}

QTEST_GUILESS_MAIN(TestCopyTask)
#include "tst_copytask.moc"

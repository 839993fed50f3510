// Device download-task commands of the device file service against the test
// device server, which runs the downloads it is given: what a new task sends
// by source and destination, its file and folder ids whole above 2^32, progress
// step by step until the file lies in its folder, pause, resume and delete
// (with or without the file), and nothing gated while offline.

#include "commandtest.h"

namespace {

// The tests take both name and size from this link: the task must be called movie.mkv, and its
// progress is checked against 8192 bytes, so a changed link needs changed expectations.
const QString kLink = QStringLiteral("https://files.example/get/movie.mkv?size=8192");

} // namespace

// Qt runs init() before every data row, so each row adds its own tasks and none depends on the row
// before it.
class TestSmartDown : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(t.start(), qPrintable(t.m_sim.errorString())); }
    // The device's jobs log: they end before the test logger closes.
    void cleanupTestCase() { t.end(); }
    void init();

    void addTaskBySourceAndTarget_data();
    void addTaskBySourceAndTarget();
    void taskRunsToItsFile();
    void operateTask_data();
    void operateTask();
    void deleteTasks_data();
    void deleteTasks();
    void detailsAnswerCodeAndMessage_data();
    void detailsAnswerCodeAndMessage();
    void offlineStillSends();

private:
    // In these tests vType 1 lists running tasks and 2 finished ones. Reading the running list is
    // not passive: it moves the tasks on, so an extra call shifts every later progress value. A
    // signal without exactly two arguments gives a default response instead of an out-of-range
    // access.
    BTGetTaskListResp tasks(int vType)
    {
        const QVariantList r = t.resultOf("rBtGetTaskList", [&] { t.device().btGetTaskList(t.handle(), vType, 1, 50); });
        return r.size() == 2 ? r.at(1).value<BTGetTaskListResp>() : BTGetTaskListResp();
    }
    // Returns the code of the device's answer, or 0 if the signal did not carry two arguments. No
    // caller expects 0, so a missing answer fails the comparison.
    int add(const QString& resource, qint64 fileId, qint64 saveDirId, const QString& externalPath = QString())
    {
        const QVariantList r = t.resultOf("rBtAddTask", [&] {
            t.device().btAddTask(t.handle(), resource, fileId, "DISK-1", saveDirId, externalPath);
        });
        return r.size() == 2 ? answerOf(r.at(1)).code : 0;
    }

    CommandTest t;
    qint64 m_downloads = 0;   // a device folder whose id fits 32 bits
};

void TestSmartDown::init()
{
    QVERIFY(t.reset());
    QVERIFY(t.mkdir("Downloads"));
    QVERIFY(t.mkdir("storage/usb/in"));
    // This torrent carries the name "show" inside its info part, which is the task name that the
    // rows using it expect.
    QVERIFY(t.write("seeds/show.torrent", "d4:infod4:name4:showee"));
    QVERIFY(t.pin("/Downloads", 71000));
    QVERIFY(t.pin("/seeds/show.torrent", 71001));
    // Looked up after the pin above, so that it holds the pinned id.
    m_downloads = t.id("Downloads");
}

void TestSmartDown::addTaskBySourceAndTarget_data()
{
    QTest::addColumn<QString>("resource");
    QTest::addColumn<QString>("fileRel"); // the torrent file named by id
    QTest::addColumn<QString>("folderRel"); // the device folder named by id
    QTest::addColumn<QString>("externalPath");
    QTest::addColumn<QStringList>("keys"); // what the body holds
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("fileName"); // of the running task
    QTest::newRow("link to a device folder") << kLink << "" << "Downloads" << ""
                                             << QStringList {"resource", "diskSerial", "saveDirId", "isExternal"} << 1
                                             << "movie.mkv";
    // Both a folder id and an external path are given here. The path wins: neither saveDirId nor
    // diskSerial may appear in the body.
    QTest::newRow("link to attached storage")
        << kLink << "" << "Downloads" << "/storage/usb/in" << QStringList {"resource", "externalPath", "isExternal"}
        << 1 << "movie.mkv";
    QTest::newRow("torrent file to a device folder")
        << "" << "seeds/show.torrent" << "Downloads" << ""
        << QStringList {"fileId", "diskSerial", "saveDirId", "isExternal"} << 1 << "show";
    QTest::newRow("torrent file to attached storage")
        << "" << "seeds/show.torrent" << "" << "/storage/usb/in" << QStringList {"fileId", "externalPath", "isExternal"}
        << 1 << "show";
    // The device's ids lie above 2^32: they go whole, never refused or cut.
    QTest::newRow("link to storage with wide unused ids")
        << kLink << "docs/wide.torrent" << "docs" << "/storage/usb/in"
        << QStringList {"resource", "externalPath", "isExternal"} << 1 << "movie.mkv";
    QTest::newRow("link to a folder whose id lies above 2^32")
        << kLink << "" << "docs" << "" << QStringList {"resource", "diskSerial", "saveDirId", "isExternal"} << 1
        << "movie.mkv";
    QTest::newRow("torrent file whose id lies above 2^32")
        << "" << "docs/wide.torrent" << "docs" << "" << QStringList {"fileId", "diskSerial", "saveDirId", "isExternal"}
        << 1 << "wide";
    // The client does not judge the text itself: the request still goes out with the usual keys,
    // and the device refuses it with 1006. The empty file name means that no task may be running
    // afterwards.
    QTest::newRow("not a link") << "movie.mkv" << "" << "Downloads" << ""
                                << QStringList {"resource", "diskSerial", "saveDirId", "isExternal"} << 1006 << "";
}

void TestSmartDown::addTaskBySourceAndTarget()
{
    QFETCH(QString, resource);
    QFETCH(QString, fileRel);
    QFETCH(QString, folderRel);
    QFETCH(QString, externalPath);
    QFETCH(QStringList, keys);
    QFETCH(int, code);
    QFETCH(QString, fileName);
    // Written before the lookups below, because some rows ask for the id of this file or of its
    // folder. It holds no name, and the matching row expects the task to be called "wide", like
    // the file without its suffix.
    QVERIFY(t.write("docs/wide.torrent", "d4:infoe"));
    const qint64 fileId = fileRel.isEmpty() ? 0 : t.id(fileRel);
    const qint64 folderId = folderRel.isEmpty() ? 0 : t.id(folderRel);

    QCOMPARE(add(resource, fileId, folderId, externalPath), code);

    const QJsonArray sent = t.sent("bt_AddTask");
    // An empty key list in a row would stand for a command that must send nothing.
    QCOMPARE(sent.size(), keys.isEmpty() ? 0 : 1);
    if (!keys.isEmpty()) {
        // Both lists are sorted because the rows name keys in reading order. Comparing whole lists
        // catches a surplus key as well as a missing one.
        QStringList have = bodyOf(sent.first()).keys();
        have.sort();
        keys.sort();
        QCOMPARE(have, keys);
        const QJsonObject body = bodyOf(sent.first());
        QCOMPARE(body.value("isExternal").toBool(), !externalPath.isEmpty());
        // A JSON number read as a double is exact up to 2^53, so an id above 2^32 survives this
        // check, while one cut to 32 bits would differ.
        if (body.contains("fileId"))
            QCOMPARE(qint64(body.value("fileId").toDouble()), fileId);
        if (body.contains("saveDirId"))
            QCOMPARE(qint64(body.value("saveDirId").toDouble()), folderId);
    }
    // This first read takes a new task only to 25 percent, so it is still in the running list.
    const BTGetTaskListResp running = tasks(1);
    QCOMPARE(running.list.size(), fileName.isEmpty() ? 0 : 1);
    if (!fileName.isEmpty())
        QCOMPARE(running.list.first().fileName, fileName);
}

void TestSmartDown::taskRunsToItsFile()
{
    QCOMPARE(add(kLink, 0, m_downloads), 1);

    // Each read of the running list finds the task a quarter further.
    QList<int> progress;
    // Three reads stay short of the end. The received sizes must be 2048, 4096 and 6144 bytes, and
    // the file must not appear in the folder before the task is finished.
    for (int read = 0; read < 3; ++read) {
        const BTGetTaskListResp running = tasks(1);
        QCOMPARE(running.list.size(), 1);
        progress << running.list.first().progress;
        QCOMPARE(running.list.first().recvSize, qint64(8192 * progress.last() / 100));
        QVERIFY(!t.exists("Downloads/movie.mkv"));
    }
    QCOMPARE(progress, (QList<int> {25, 50, 75}));

    QCOMPARE(tasks(1).list.size(), 0); // the fourth step ends it
    const BTGetTaskListResp finished = tasks(2);
    QCOMPARE(finished.list.size(), 1);
    const SmartDownInfo done = finished.list.first();
    QCOMPARE(done.fileName, QStringLiteral("movie.mkv"));
    QCOMPARE(done.size, qint64(8192));
    QVERIFY(done.finishedTime > 0);
    // The size on the device's disk must match the size named in the link, not just the size the
    // task reports.
    QCOMPARE(t.m_sim.readDeviceFile(0, "Downloads/movie.mkv").size(), 8192);
}

void TestSmartDown::operateTask_data()
{
    QTest::addColumn<int>("operate");
    QTest::addColumn<int>("code");
    QTest::addColumn<QList<int>>("progressAfter"); // the next two reads of the running list
    // The task stands at 25 when the operation is sent. Paused, it stays there for both reads;
    // otherwise they find 50 and 75, also after a refused operation.
    QTest::newRow("pause") << 1 << 1 << QList<int> {25, 25};
    QTest::newRow("start while running") << 2 << 1 << QList<int> {50, 75};
    QTest::newRow("unknown operation") << 9 << 1007 << QList<int> {50, 75};
}

void TestSmartDown::operateTask()
{
    QFETCH(int, operate);
    QFETCH(int, code);
    QFETCH(QList<int>, progressAfter);
    QCOMPARE(add(kLink, 0, m_downloads), 1);
    // This read supplies the task's id and also brings it to 25, the starting point for the
    // expected values. With an empty list, value(0) gives a default entry and the next check
    // fails.
    const SmartDownInfo task = tasks(1).list.value(0);
    QCOMPARE(task.progress, 25);

    const QVariantList r = t.resultOf("rBtOperateTask", [&] {
        t.device().btOperateTask(t.handle(), operate, 1, task.downId, false);
    });

    QCOMPARE(answerOf(r.at(1)).code, code);
    // Comparing the whole object also proves that no further key is sent.
    QCOMPARE(bodyOf(t.sent("bt_OperateTask").first()),
        (QJsonObject {{"operate", operate}, {"vType", 1}, {"downId", task.downId}, {"isDeleteFile", false}}));
    QList<int> progress;
    // Two reads at most: from 25 they reach 75, while a third would finish the task and empty the
    // list.
    for (int read = 0; read < 2; ++read)
        progress << tasks(1).list.value(0).progress;
    QCOMPARE(progress, progressAfter);
    // The reads made during the pause are not caught up: after the restart one read leads from 25
    // to 50.
    if (operate == 1) { // and on again
        t.resultOf("rBtOperateTask", [&] { t.device().btOperateTask(t.handle(), 2, 1, task.downId, false); });
        QCOMPARE(tasks(1).list.value(0).progress, 50);
    }
}

void TestSmartDown::deleteTasks_data()
{
    QTest::addColumn<bool>("deleteFile");
    QTest::addColumn<int>("count"); // tasks named
    QTest::newRow("two, keeping the file") << false << 2;
    QTest::newRow("two, with the file") << true << 2;
    QTest::newRow("none") << false << 0;
}

void TestSmartDown::deleteTasks()
{
    QFETCH(bool, deleteFile);
    QFETCH(int, count);
    QCOMPARE(add(kLink, 0, m_downloads), 1);
    QCOMPARE(add("magnet:?xt=urn:btih:abc&dn=song.mp3&size=100", 0, m_downloads), 1);
    // Both tasks advance on the same read, so four reads finish the two together.
    for (int read = 0; read < 4; ++read)
        tasks(1);
    const BTGetTaskListResp finished = tasks(2);
    QCOMPARE(finished.list.size(), 2);
    QVERIFY(t.exists("Downloads/song.mp3"));
    QStringList ids;
    for (int i = 0; i < count; ++i)
        ids << finished.list.at(i).downId;

    // With no ids the call must still answer with code 1, although the check below allows no
    // request. A caller waiting for the signal is therefore not left hanging.
    const QVariantList r = t.resultOf("rBtDeleteTask", [&] { t.device().btDeleteTask(t.handle(), ids, deleteFile); });

    QCOMPARE(answerOf(r.at(1)).code, 1);
    const QJsonArray sent = t.sent("bt_DeleteTask");
    QCOMPARE(sent.size(), count == 0 ? 0 : 1); // nothing named, nothing sent
    if (count > 0)
        QCOMPARE(bodyOf(sent.first()).value("downId").toArray(), QJsonArray::fromStringList(ids));
    // Two tasks were finished, so 0 remain after naming both and 2 after naming none.
    QCOMPARE(tasks(2).list.size(), 2 - count);
    // The file goes only if deletion was asked for and a task was named; removing the task alone
    // leaves it in place.
    QCOMPARE(t.exists("Downloads/song.mp3"), !(deleteFile && count > 0));
}

void TestSmartDown::detailsAnswerCodeAndMessage_data()
{
    QTest::addColumn<QString>("signal");
    QTest::addColumn<bool>("known");
    QTest::newRow("order information") << "rBtGetTaskOrderInfo" << true;
    QTest::newRow("order information of an unknown task") << "rBtGetTaskOrderInfo" << false;
    QTest::newRow("torrent details") << "rBtGetTorrentDetails" << true;
}

// The device answers with what it knows of a task; the client passes on only
// the code and message.
void TestSmartDown::detailsAnswerCodeAndMessage()
{
    QFETCH(QString, signal);
    QFETCH(bool, known);
    QCOMPARE(add(kLink, 0, m_downloads), 1);
    // The made-up id belongs to no task, which the device must answer with 1004. For a known task
    // the id comes from the running list, so the task is still under way when its details are
    // asked for.
    const QString id = known ? tasks(1).list.value(0).downId : QStringLiteral("down-999");

    const QVariantList r = t.resultOf(qPrintable(signal), [&] {
        if (signal == "rBtGetTaskOrderInfo")
            t.device().btGetTaskOrderInfo(t.handle(), id);
        else
            t.device().btGetTorrentDetails(t.handle(), id);
    });

    QCOMPARE(r.size(), 2);
    QCOMPARE(answerOf(r.at(1)).code, known ? 1 : 1004);
    QCOMPARE(QString::fromStdString(answerOf(r.at(1)).message), known ? QString() : QStringLiteral("no such task"));
}

void TestSmartDown::offlineStillSends()
{
    t.m_session.setOnline(false);
    const QVariantList r = t.resultOf("rBtGetTaskList", [&] { t.device().btGetTaskList(t.handle(), 1, 1, 50); });
    // The failure arrives through the same signal as a normal answer, with code -1, so callers
    // need no separate path for being offline.
    QCOMPARE(answerOf(r.at(1)).code, -1);
    QCOMPARE(QString::fromStdString(answerOf(r.at(1)).message), QStringLiteral("Network Error"));
    // The error must arise on the client's side: no request may have reached the device server.
    QCOMPARE(t.m_sim.requests().size(), 0);
}

// The tests need an event loop for signals but no window, so this main creates no GUI application.
// The moc file is included below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestSmartDown)
#include "tst_smartdown.moc"

// The upload pieces that need no device: the row's map form, the progress
// throttle with a fake clock, the wrapper's failure texts and single final
// report, the library record, the checksum and retry rules, the remote folder
// chains and the outside destination path.

#include "manager/qvuploadmanager.h"
#include "manager/qvuploadtask.h"
#include "manager/transfertypes.h"
#include "models/transfer/uploadfileinfo.h"
#include "recorder.h"
#include "storages/transferprogress.h"
#include "storages/zandorilupload.h"

#include <QtTest/QtTest>

#include <atomic>
#include <functional>
#include <thread>

// Checks the parts of an upload by calling them directly, with no device behind them. A test with
// a _data twin is run by Qt Test once per row of the table the twin fills, and fetches the columns
// by name, so names and types must agree on both sides. The wrapper tests play the library's part:
// they call on_status, on_task and on_target_name by hand and count the signals in Recorder
// objects, which are settled before they are read. Each test builds its own row, throttle or
// wrapper, so nothing carries over from one to the next.
class TestUploadParts : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this once before the first test, so the types are registered before a recorder
    // has to hold one in a QVariant.
    void initTestCase() { registerTransferMetaTypes(); }

    void mapFormRoundTrip();
    void mapFormFromPartialMap_data();
    void mapFormFromPartialMap();

    void throttle_data();
    void throttle();
    void failureTexts_data();
    void failureTexts();
    void oneFinalReportPerStart();
    void emptyTaskIdIsAFailedCreate();
    void taskIdKeptBeforeTheChunks();
    void recordFromRow();

    void checksumRule_data();
    void checksumRule();
    void retryCodes_data();
    void retryCodes();

    void folderChain_data();
    void folderChain();
    void outsidePath_data();
    void outsidePath();
};

void TestUploadParts::mapFormRoundTrip()
{
    UploadFileInfo row;
    row.fId = 7;
    row.fileName = "a.bin";
    row.fileSize = 5000000000LL;
    // One more than 2^32: cut to 32 bits it would come back as 1. The dirId below, 2^32 + 5, would
    // come back as 5.
    row.fileWriteLen = 4294967297LL;
    row.createTime = 1765000000123LL;
    row.dirId = 4294967301LL;
    row.isSubItem = true;
    row.pId = 3;
    row.progress = 0.5f;
    // Not in the map form: lost on the way back.
    row.isExternal = true;
    row.externalPath = "/storage/usb";
    row.groupId = 9;
    row.uploadType = 1;
    row.pDirId = 11;
    row.uId = "u";
    row.pRootPath = "/home/a";
    row.isDirCreated = true;

    const QVariantMap map = row.toJSValue();
    // Pins the number of keys, so a field added to or dropped from the map form has to change this
    // count as well.
    QCOMPARE(map.size(), 24);
    // Compared as text to catch a size cut to 32 bits, which would read 705032704.
    QCOMPARE(map.value("fileSize").toString(), QStringLiteral("5000000000"));
    UploadFileInfo back;
    back.fromJSValue(map);
    QCOMPARE(back.fileSize, row.fileSize);
    QCOMPARE(back.fileWriteLen, row.fileWriteLen);
    QCOMPARE(back.createTime, row.createTime);
    QCOMPARE(back.dirId, row.dirId);
    QCOMPARE(back.isSubItem, true);
    QCOMPARE(back.pId, 3);
    QCOMPARE(back.progress, 0.5f);
    // From here on the row left out of the map must show the defaults of a fresh UploadFileInfo,
    // not the values set above.
    QCOMPARE(back.isExternal, false);
    QCOMPARE(back.externalPath, QString());
    QCOMPARE(back.groupId, 0LL);
    QCOMPARE(back.uploadType, 0);
    QCOMPARE(back.pDirId, 0LL);
    QCOMPARE(back.uId, QString());
    QCOMPARE(back.pRootPath, QString());
    QCOMPARE(back.isDirCreated, false);
}

void TestUploadParts::mapFormFromPartialMap_data()
{
    QTest::addColumn<QVariantMap>("map");
    QTest::addColumn<int>("fId");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("empty map changes nothing") << QVariantMap() << 5 << "kept";
    // One key is enough to make the map count as a full row: the name that is missing from it is
    // cleared, not kept.
    QTest::newRow("only fId resets the rest") << QVariantMap{{"fId", 9}} << 9 << "";
}

// The row starts with values that differ from the defaults, so that a field left alone can be told
// from one that was reset.
void TestUploadParts::mapFormFromPartialMap()
{
    QFETCH(QVariantMap, map);
    QFETCH(int, fId);
    QFETCH(QString, fileName);
    UploadFileInfo row;
    row.fId = 5;
    row.fileName = "kept";
    row.fileSize = 12;
    row.isSafeBox = true;
    row.fromJSValue(map);
    QCOMPARE(row.fId, fId);
    QCOMPARE(row.fileName, fileName);
    // The expected value follows from the map: 12 stays after an empty map, and a map without this
    // key gives 0.
    QCOMPARE(row.fileSize, map.isEmpty() ? 12LL : 0LL);
    QCOMPARE(row.isSafeBox, map.isEmpty());
}

// Calls (time after the start, total, done) and whether each is reported, with
// the speed of those that are.
void TestUploadParts::throttle_data()
{
    QTest::addColumn<QList<QList<qint64>>>("calls");
    QTest::addColumn<QList<qint64>>("speeds");   // -1: not reported
    using L = QList<QList<qint64>>;
    // The call at 1000 comes only 990 ms after the first report but still goes out, because the
    // second is measured from the start. Its speed is 30 - 10 = 20 over one second; the call at
    // 2000 gives 60 - 30 = 30. The dropped calls do not move the base the speed is counted from.
    QTest::newRow("first at once with speed 0, then once a second")
        << L{{10, 100, 10}, {500, 100, 20}, {1000, 100, 30}, {1500, 100, 40}, {2000, 100, 60}}
        << QList<qint64>{0, -1, 20, -1, 30};
    // 999 ms is still too early and 1000 ms is enough. The speed is 300 - 100 = 200, so the 200
    // bytes of the dropped call are counted in the later report.
    QTest::newRow("the second report counts from the start")
        << L{{0, 1000, 100}, {999, 1000, 200}, {1000, 1000, 300}} << QList<qint64>{0, -1, 200};
    // Done equals total, so the one second wait does not apply: 900 bytes in 500 ms make 1800 a
    // second.
    QTest::newRow("the final callback goes out at once")
        << L{{0, 1000, 100}, {500, 1000, 1000}} << QList<qint64>{0, 1800};
    // Done equals total here too, but the count was already reported at 1000, so the finished
    // state is not announced twice.
    QTest::newRow("a final repeat of the last count is dropped")
        << L{{0, 1000, 100}, {1000, 1000, 1000}, {1200, 1000, 1000}} << QList<qint64>{0, 900, -1};
    QTest::newRow("no time passed: no speed, no division by zero")
        << L{{0, 1000, 100}, {0, 1000, 1000}} << QList<qint64>{0, 0};
}

void TestUploadParts::throttle()
{
    QFETCH(QList<QList<qint64>>, calls);
    QFETCH(QList<qint64>, speeds);
    const qint64 start = 1765000000000LL;
    TransferProgress progress;
    progress.reset(start);
    for (int i = 0; i < calls.size(); ++i) {
        // No row expects -7, so a call that is reported without setting the speed fails the
        // comparison below.
        qint64 speed = -7;
        const bool reported = progress.take(start + calls[i][0], calls[i][1], calls[i][2], speed);
        // The message is the index of the call within the row, as one row makes several calls on
        // the same throttle.
        QVERIFY2(reported == (speeds[i] >= 0), qPrintable(QString::number(i)));
        if (reported)
            QCOMPARE(speed, speeds[i]);
    }
}

void TestUploadParts::failureTexts_data()
{
    QTest::addColumn<int>("errCode");
    QTest::addColumn<QString>("text");
    QTest::newRow("2014") << 2014 << "Capacity is full";
    QTest::newRow("2001") << 2001 << "Without permission";
    QTest::newRow("2002") << 2002 << "Without permission";
    QTest::newRow("2201") << 2201 << "Unauthorized operation";
    QTest::newRow("404") << 404 << "File does not exist";
    QTest::newRow("20203") << 20203 << "Space by remove";
    // A code without a text of its own falls back to the general one.
    QTest::newRow("7") << 7 << "Unknown error";
    // The connection broke off: said as a download says it, with what to do.
    QTest::newRow("-1") << -1 << "The connection to the device broke off. Check the network, then start the upload again.";
}

void TestUploadParts::failureTexts()
{
    QFETCH(int, errCode);
    QFETCH(QString, text);
    ZandorilUpload up;
    Recorder error(&up, &ZandorilUpload::uploadError);
    Recorder finish(&up, &ZandorilUpload::uploadFinish);
    // The text in the signal is chosen by errCode alone; the library's own words must not turn up
    // in it.
    up.on_status(100400, "library text, only logged", errCode);
    error.settle();
    finish.settle();
    QCOMPARE(finish.size(), 0);
    QCOMPARE(error.size(), 1);
    QCOMPARE(error.at(0).at(1).toInt(), errCode);
    QCOMPARE(error.at(0).at(2).toString(), text);
}

void TestUploadParts::oneFinalReportPerStart()
{
    ZandorilUpload up;
    Recorder finish(&up, &ZandorilUpload::uploadFinish);
    Recorder pause(&up, &ZandorilUpload::uploadPause);
    Recorder error(&up, &ZandorilUpload::uploadError);
    up.stop();   // nothing running: still reported paused
    // The stop has already used up the single final report, so these two statuses and the second
    // stop add nothing. Without a stop before it, status 100400 does give an error, as
    // failureTexts shows.
    up.on_status(100300, "", 0);
    up.on_status(100400, "", 7);
    up.stop();
    finish.settle();
    pause.settle();
    error.settle();
    QCOMPARE(pause.size(), 1);
    QCOMPARE(finish.size(), 0);
    QCOMPARE(error.size(), 0);
}

// Both calls emit uploadTaskCreate: argument 1 tells success from failure, and the row in argument
// 0 carries the new id. No keeper is set, so on_task comes back without waiting for one.
void TestUploadParts::emptyTaskIdIsAFailedCreate()
{
    ZandorilUpload up;
    Recorder created(&up, &ZandorilUpload::uploadTaskCreate);
    up.on_task("");
    up.on_task("t-1");
    created.settle();
    QCOMPARE(created.size(), 2);
    QCOMPARE(created.at(0).at(1).toBool(), false);
    QCOMPARE(created.at(0).at(2).toString(), QString());
    QCOMPARE(created.at(1).at(1).toBool(), true);
    QCOMPARE(created.at(1).at(0).value<UploadFileInfo>().taskId, QStringLiteral("t-1"));
}

// The library sends the first chunk once on_task returns: it returns only
// once the keeper has kept the new task id and name, or the upload is let go.
void TestUploadParts::taskIdKeptBeforeTheChunks()
{
    ZandorilUpload up;
    Recorder created(&up, &ZandorilUpload::uploadTaskCreate);
    Recorder paused(&up, &ZandorilUpload::uploadPause);
    // Guards asked and done, which the keeper writes and the test thread reads.
    QMutex lock;
    QList<UploadFileInfo> asked;
    std::function<void()> done;
    // The keeper only stores the release and returns. Until the test calls it, on_task has to stay
    // in its wait.
    up.setKeeper([&](const UploadFileInfo& row, std::function<void()> release) {
        QMutexLocker locker(&lock);
        asked.append(row);
        done = std::move(release);
    });
    auto askedCount = [&] {
        QMutexLocker locker(&lock);
        return asked.size();
    };
    std::atomic<bool> returned{false};
    // Given before the task id, so that the row handed to the keeper already holds both.
    up.on_target_name("k (1).bin");
    // on_task blocks until the release, so it needs a thread of its own: called here, it would
    // never let the test reach done().
    std::thread library([&] {
        up.on_task("t-1");
        returned = true;
    });
    QTRY_COMPARE(askedCount(), 1);
    QVERIFY(!returned);
    {
        // The keeper fills asked and done under one lock, so once the count reads 1 and the lock
        // is taken, done is set.
        QMutexLocker locker(&lock);
        QCOMPARE(asked.at(0).taskId, QStringLiteral("t-1"));
        QCOMPARE(asked.at(0).remoteName, QStringLiteral("k (1).bin"));
        done();
    }
    library.join();
    QVERIFY(returned);

    // The same task under the same name: nothing new to keep.
    up.on_task("t-1");
    // The keeper was not asked again, and on_task came back on this thread although nobody
    // released it.
    QCOMPARE(askedCount(), 1);

    // A stop while the keeper is still at it ends the wait.
    std::thread another([&] { up.on_task("t-2"); });
    // Waits until the keeper has been asked, so that the stop meets an upload that is really
    // waiting.
    QTRY_COMPARE(askedCount(), 2);
    up.stop();
    // The second release is never called, so this join can only end because the stop ended the
    // wait.
    another.join();
    created.settle();
    paused.settle();
    // Creation is reported for t-1, for t-1 again and for t-2, even though the last was stopped
    // while waiting.
    QCOMPARE(created.size(), 3);
    QCOMPARE(paused.size(), 1);
}

void TestUploadParts::recordFromRow()
{
    UploadFileInfo row;
    // Each accented letter is two bytes in UTF-8, so a conversion through Latin-1 would not give
    // the same name back.
    row.fileName = QString::fromUtf8("r\xC3\xA9sum\xC3\xA9.txt");
    row.filePath = QString::fromUtf8("/home/u/r\xC3\xA9sum\xC3\xA9.txt");
    row.fileSize = 6000000000LL;
    row.fileMd5 = "0123456789abcdef0123456789abcdef";
    row.createTime = 1765000000123LL;
    row.dirId = 4294967301LL;
    row.isCover = true;
    row.isSafeBox = true;
    row.diskSerial = "DISK-1";
    row.uploadType = 1;
    row.groupId = 77;
    row.taskId = "t-9";
    const sdk::cores::model::up_file_info r = ZandorilUpload::record(row);
    QCOMPARE(QString::fromStdString(r.file_name), row.fileName);
    QCOMPARE(QString::fromStdString(r.local_path), row.filePath);
    QCOMPARE(qint64(r.file_size), row.fileSize);
    // The record covers the whole file: length equals the size and offset is 0. The row has no
    // modification time set, so modify_time repeats the creation time.
    QCOMPARE(qint64(r.length), row.fileSize);
    QCOMPARE(qint64(r.offset), 0LL);
    QCOMPARE(r.file_md5, std::string("0123456789abcdef0123456789abcdef"));
    QCOMPARE(qint64(r.create_time), row.createTime);
    QCOMPARE(qint64(r.modify_time), row.createTime);
    QCOMPARE(qint64(r.dir_id), row.dirId);
    QCOMPARE(r.is_cover, 1);
    QCOMPARE(r.is_safe_box, true);
    QCOMPARE(r.is_external, false);
    QCOMPARE(r.disk_serial, std::string("DISK-1"));
    // Platform and client type are not set on the row above; record supplies them itself.
    QCOMPARE(r.platform, std::string("PC"));
    QCOMPARE(r.upload_type, 1);
    QCOMPARE(qint64(r.group_id), 77LL);
    QCOMPARE(r.client_type, 3);
    QCOMPARE(r.task_id, std::string("t-9"));
}

void TestUploadParts::checksumRule_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("appCode");
    QTest::addColumn<bool>("pc");
    QTest::addColumn<bool>("md5");
    // 500 * 1024 * 1024 bytes. The limit is inclusive: the first row would qualify to go without a
    // checksum by its version and its PC flag, yet still needs one at exactly this size.
    const qint64 limit = 524288000;
    QTest::newRow("exactly 500 MiB, any device") << limit << 2 << 9999 << true << true;
    QTest::newRow("one byte more, type 2 at 4054") << limit + 1 << 2 << 4054 << false << false;
    QTest::newRow("one byte more, type 2 at 4053") << limit + 1 << 2 << 4053 << false << true;
    QTest::newRow("type 3 at 5023") << limit + 1 << 3 << 5023 << false << false;
    QTest::newRow("type 3 at 5022") << limit + 1 << 3 << 5022 << false << true;
    // 4061 is past the 4054 that type 2 needs, but type 3 is measured against 5023, so the
    // checksum stays.
    QTest::newRow("type 3 with type 2's version") << limit + 1 << 3 << 4061 << false << true;
    QTest::newRow("a PC-type device") << limit + 1 << 0 << 0 << true << false;
    // "Never" means never without a checksum: four times the limit and a high version change
    // nothing for this type.
    QTest::newRow("type 1 never") << limit * 4 << 1 << 100000 << false << true;
}

void TestUploadParts::checksumRule()
{
    QFETCH(qint64, size);
    QFETCH(int, type);
    QFETCH(int, appCode);
    QFETCH(bool, pc);
    QFETCH(bool, md5);
    QCOMPARE(QVUploadTask::needsMd5(size, type, appCode, pc), md5);
}

void TestUploadParts::retryCodes_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("retried");
    for (int c : {2014, 2001, 2002, 2201, 404, 403, 20205, 20204, 20203})
        QTest::newRow(qPrintable(QString::number(c))) << c << false;
    // 20403 sits close to the refused 403 and 20203 to 20205 but is none of them, so it is
    // retried.
    for (int c : {-1, -2, 0, 500, 416, 2150, 20403})
        QTest::newRow(qPrintable(QString::number(c))) << c << true;
}

void TestUploadParts::retryCodes()
{
    QFETCH(int, code);
    QFETCH(bool, retried);
    QCOMPARE(QVUploadTask::isRetryCode(code), retried);
}

// The chain holds the folder names between the root and the row. A file's own name is left off, a
// folder's is kept, and an outside destination puts the root's own name in front.
void TestUploadParts::folderChain_data()
{
    QTest::addColumn<QString>("root");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("isFolder");
    QTest::addColumn<bool>("outside");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QStringList>("chain");
    QTest::newRow("file at the top") << "/h/A" << "/h/A/x.txt" << false << false << true << QStringList();
    QTest::newRow("nested file") << "/h/A" << "/h/A/b/c/y.txt" << false << false << true << QStringList{"b", "c"};
    QTest::newRow("empty folder is its own end") << "/h/A" << "/h/A/b/e" << true << false << true
                                                 << QStringList{"b", "e"};
    // Only the leading root may be cut off. Removing "/h/A" wherever it occurs would leave just
    // "x".
    QTest::newRow("root name again below") << "/h/A" << "/h/A/x/h/A/z.txt" << false << false << true
                                           << QStringList{"x", "h", "A"};
    QTest::newRow("outside: top file") << "/h/A" << "/h/A/z.txt" << false << true << true << QStringList{"A"};
    QTest::newRow("outside: nested") << "/h/A" << "/h/A/b/y.txt" << false << true << true
                                     << QStringList{"A", "b"};
    QTest::newRow("outside: the empty chosen folder") << "/h/A" << "/h/A" << true << true << true
                                                      << QStringList{"A"};
    // "/h/AB" begins with the same characters as "/h/A" but is another folder, so a plain prefix
    // comparison would wrongly accept it.
    QTest::newRow("a row outside its folder") << "/h/A" << "/h/AB/y.txt" << false << false << false
                                              << QStringList();
}

void TestUploadParts::folderChain()
{
    QFETCH(QString, root);
    QFETCH(QString, path);
    QFETCH(bool, isFolder);
    QFETCH(bool, outside);
    QFETCH(bool, ok);
    QFETCH(QStringList, chain);
    UploadFileInfo row;
    row.pRootPath = root;
    row.filePath = path;
    row.isFolder = isFolder;
    // Must be gone afterwards: the chain replaces what the list held, even when the result is
    // empty.
    QStringList names{"stale"};
    QCOMPARE(QVUploadManager::folderChain(row, outside, names), ok);
    // After a refusal the list is not looked at; only the return value counts.
    if (ok)
        QCOMPARE(names, chain);
}

void TestUploadParts::outsidePath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("pc");
    QTest::addColumn<QString>("result");
    QTest::newRow("prefix added") << "usb/docs" << false << "/storage/usb/docs";
    QTest::newRow("kept with the prefix") << "/storage/usb/docs" << false << "/storage/usb/docs";
    // The prefix is matched by exact case, so this path counts as lacking it and gets it in front
    // unchanged, which gives the double slash.
    QTest::newRow("case-sensitive") << "/Storage/usb" << false << "/storage//Storage/usb";
    QTest::newRow("PC-type device: unchanged") << "usb/docs" << true << "usb/docs";
    // An empty path stays empty rather than becoming "/storage/", since it stands for the device's
    // own folder.
    QTest::newRow("device folder: none") << "" << false << "";
}

void TestUploadParts::outsidePath()
{
    QFETCH(QString, path);
    QFETCH(bool, pc);
    QFETCH(QString, result);
    QCOMPARE(QVUploadManager::outsidePath(path, pc), result);
}

// No window is needed, so a QCoreApplication is enough. The moc include after it is required
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestUploadParts)
#include "tst_uploadparts.moc"

// The download wrapper: route choice, progress throttle, end signals and the
// race between stop and the library's status callback.

#include "devicesession.h"
#include "devicesimfixture.h"
#include "recorder.h"

#include "manager/failurereason.h"
#include "storages/zandorildownload.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <QtCore/QVariant>
#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>

#include <atomic>
#include <thread>

using sdk::cores::model::down_file_info;

namespace {

// Collects the end signals of one wrapper on the test thread.
struct Ends {
    // The three recorders attach here, so an Ends must exist before the wrapper is started or
    // handed a status; a signal sent earlier would go uncounted.
    explicit Ends(ZandorilDownload& d)
        : finish(&d, &ZandorilDownload::downloadFinish)
        , pause(&d, &ZandorilDownload::downloadPause)
        , error(&d, &ZandorilDownload::downloadError)
    {
    }
    // Sums all three kinds, so a wrapper that reports both a pause and a finish shows up as 2 even
    // when each kind alone looks right.
    int total() const { return finish.size() + pause.size() + error.size(); }
    void settle()
    {
        finish.settle();
        pause.settle();
        error.settle();
    }
    Recorder finish;
    Recorder pause;
    Recorder error;
};

} // namespace

class TestDownload : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void routeFollowsSession_data();
    void routeFollowsSession();
    void missingFileReportsError();
    void unreachableSessionStartsNothing();

    void progressThrottle_data();
    void progressThrottle();
    void statusMapsToSignal_data();
    void statusMapsToSignal();
    void onlyFirstEndCounts_data();
    void onlyFirstEndCounts();
    void stopRacingStatusEndsOnce();

private:
    QTemporaryDir m_dir;
    DeviceSimFixture m_sim;
    // The clip's bytes as written to device 0; a download passes when its file equals them.
    QByteArray m_content;
    // Id the simulator gives the clip; 0 means it was not found, which initTestCase turns into a
    // failure before any test uses it.
    qint64 m_fileId = 0;
};

void TestDownload::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY2(m_sim.start(), qPrintable(m_sim.errorString()));
    m_content.resize(300 * 1024);
    // The i / 251 term keeps the pattern from repeating every 256 bytes: byte 0 is 0, while byte
    // 256 is 1793, which is 1 after the cut to a char. A block written at the wrong place
    // therefore shows up in the comparison.
    for (int i = 0; i < m_content.size(); ++i)
        m_content[i] = char(i * 7 + i / 251);
    QVERIFY(m_sim.writeDeviceFile(0, "media/clip.bin", m_content));
    m_fileId = m_sim.fileId(0, "media/clip.bin");
    QVERIFY(m_fileId != 0);
}

void TestDownload::routeFollowsSession_data()
{
    QTest::addColumn<bool>("lanReachable");
    QTest::addColumn<QString>("role");
    QTest::addColumn<qint64>("offset");
    QTest::newRow("same local network: HTTP on the LAN address") << true << "device" << qint64(0);
    QTest::newRow("remote: through the relay") << false << "relay" << qint64(0);
    QTest::newRow("resume from an offset") << true << "device" << qint64(100000);
}

void TestDownload::routeFollowsSession()
{
    QFETCH(bool, lanReachable);
    QFETCH(QString, role);
    QFETCH(qint64, offset);

    // Reachability is set before the session connects, since that is when the route is chosen: 2
    // with the LAN address reachable, 4 without it.
    QVERIFY(m_sim.setLanReachable(0, lanReachable));
    DeviceSession session;
    QVERIFY(session.connect(m_sim));
    QCOMPARE(session.route(), lanReachable ? 2 : 4);
    // The LAN comes back before the download starts. In the remote row the request must still
    // carry the role "relay", which shows that the wrapper keeps to the session's route instead of
    // probing for a better one.
    QVERIFY(m_sim.setLanReachable(0, true));
    // Drops what connecting has logged, so that the count at the end covers the download alone.
    QVERIFY(m_sim.clearRequests());

    const QString target = m_dir.filePath(QStringLiteral("clip-%1-%2.bin").arg(role).arg(offset));
    // A resume needs its first part on disk: the first 100000 of 307200 bytes, leaving 207200 to
    // fetch. The QFile closes at the end of this block, so the bytes are written out before the
    // wrapper opens the same path.
    if (offset > 0) {
        QFile part(target);
        QVERIFY(part.open(QIODevice::WriteOnly));
        part.write(m_content.left(offset));
    }

    ZandorilDownload download;
    QVERIFY(download.init(&session));
    Ends ends(download);
    Recorder progress(&download, &ZandorilDownload::downloadProgress);
    down_file_info info;
    info.type = 0;
    info.file_id = m_fileId;
    info.kind = 2;
    info.save_path = target.toStdString();
    info.offset = offset;
    QVERIFY(download.start(info, false));
    // Waits for an end of any kind, so a failed transfer is reported at once by the next check and
    // does not run into the ten-second limit.
    QTRY_COMPARE_WITH_TIMEOUT(ends.total(), 1, 10000);
    QCOMPARE(ends.finish.size(), 1);
    download.releseUp();
    progress.settle();

    QFile file(target);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Compares the whole file, so the resume row also proves that the old part was kept and the
    // rest joined on exactly at byte 100000.
    QCOMPARE(file.readAll(), m_content);
    QVERIFY(!progress.isEmpty());
    QCOMPARE(progress.last().at(1).toLongLong(), qint64(m_content.size())); // the last report is never dropped

    const QJsonArray files = m_sim.requests(QString(), "/netsdk/file");
    // One request in all: the file came in a single transfer, with no second try over the other
    // route.
    QCOMPARE(files.size(), 1);
    QCOMPARE(files.at(0).toObject().value("role").toString(), role);
}

void TestDownload::missingFileReportsError()
{
    DeviceSession session;
    QVERIFY(session.connect(m_sim));
    ZandorilDownload download;
    download.init(&session);
    Ends ends(download);
    down_file_info info;
    info.type = 0;
    // Moves the id far away from that of the one file this class puts on the device, so that the
    // lookup fails there.
    info.file_id = m_fileId + 987654321;
    info.save_path = m_dir.filePath("missing.bin").toStdString();
    // start still returns true, because the session is connected; the missing file is only known
    // once the device answers, and so arrives as an error signal with code 404.
    QVERIFY(download.start(info, false));
    QTRY_COMPARE_WITH_TIMEOUT(ends.total(), 1, 10000);
    QCOMPARE(ends.error.size(), 1);
    QCOMPARE(ends.error.at(0).at(0).toInt(), 404);
    QCOMPARE(FailureReason::shown(ends.error.at(0).at(1).toString()),
             QStringLiteral("The file is no longer on the device. Refresh the folder to see what it holds now."));
    download.releseUp();
}

void TestDownload::unreachableSessionStartsNothing()
{
    DeviceSession offline; // never connected
    ZandorilDownload download;
    QVERIFY(!download.init(nullptr));
    // An unconnected session is accepted by init, only a null one is refused. The missing
    // connection shows up in start.
    QVERIFY(download.init(&offline));
    Ends ends(download);
    QVERIFY(m_sim.clearRequests());
    down_file_info info;
    info.file_id = m_fileId;
    info.save_path = m_dir.filePath("never.bin").toStdString();
    QVERIFY(!download.start(info, false));
    ends.settle();
    // A refused start sends no end signal, so a caller has to act on the false it returned and
    // must not wait for one.
    QCOMPARE(ends.total(), 0);
    QCOMPARE(m_sim.requests(QString(), "/netsdk/file").size(), 0);
}

void TestDownload::progressThrottle_data()
{
    // Each call: time (ms), total, done; then the transfer's status. Expected:
    // the (speed, done) pairs emitted, all of them before the end signal.
    QTest::addColumn<QList<QList<qint64>>>("calls");
    QTest::addColumn<int>("status");
    QTest::addColumn<QList<QList<qint64>>>("emitted");
    const int finished = sdk::cores::zandoril::DOWNLOAD_FINISHED;
    // There is no earlier report to measure from, so the speed is 0.
    QTest::newRow("first report always, speed 0")
        << QList<QList<qint64>>{{0, 100, 10}} << finished << QList<QList<qint64>>{{0, 10}};
    // As long as the last reported count is 0, the time limit does not apply, and reports 10 ms
    // apart pass. The speed also stays 0: 5 bytes in 20 ms are not turned into 250 per second.
    QTest::newRow("zero bytes keep reporting")
        << QList<QList<qint64>>{{0, 100, 0}, {10, 100, 0}, {20, 100, 5}} << finished
        << QList<QList<qint64>>{{0, 0}, {0, 0}, {0, 5}};
    QTest::newRow("300 ms apart below total: dropped")
        << QList<QList<qint64>>{{0, 5000, 100}, {300, 5000, 200}} << finished << QList<QList<qint64>>{{0, 100}};
    // The call at 500 ms is dropped and does not become the new reference. Speed is measured from
    // the last emitted report: (2100 - 100) bytes over 2000 ms give 1000 per second.
    QTest::newRow("after a second: speed per second")
        << QList<QList<qint64>>{{0, 5000, 100}, {500, 5000, 300}, {2000, 5000, 2100}} << finished
        << QList<QList<qint64>>{{0, 100}, {1000, 2100}};
    // Completion passes after only 200 ms: (5000 - 100) * 1000 / 200 = 24500. The repeat of the
    // full count at 300 ms is dropped, so the total is reported once.
    QTest::newRow("reaching the total is never dropped")
        << QList<QList<qint64>>{{0, 5000, 100}, {200, 5000, 5000}, {300, 5000, 5000}} << finished
        << QList<QList<qint64>>{{0, 100}, {24500, 5000}};
    // No time has passed since the first report, so the speed is given as 0 and nothing is divided
    // by zero.
    QTest::newRow("total in the same millisecond")
        << QList<QList<qint64>>{{0, 5000, 100}, {0, 5000, 5000}} << finished
        << QList<QList<qint64>>{{0, 100}, {0, 5000}};
    QTest::newRow("a small file's only report")
        << QList<QList<qint64>>{{0, 4096, 4096}} << finished << QList<QList<qint64>>{{0, 4096}};
    // The total goes out before the error too, at 4900 bytes in one second; having all bytes does
    // not by itself mean success.
    QTest::newRow("the total, then a failure")
        << QList<QList<qint64>>{{0, 5000, 100}, {1000, 5000, 5000}} << 100400
        << QList<QList<qint64>>{{0, 100}, {4900, 5000}};
}

void TestDownload::progressThrottle()
{
    QFETCH(QList<QList<qint64>>, calls);
    QFETCH(int, status);
    QFETCH(QList<QList<qint64>>, emitted);
    // Stands in for the wrapper's time source and is captured by reference, so it is declared
    // before the wrapper and outlives it.
    qint64 clock = 0;
    ZandorilDownload download;
    download.setClock([&clock] { return clock; });
    QSignalSpy progress(&download, &ZandorilDownload::downloadProgress);
    // Stays at -1 if no end signal arrives, a value no list size can equal, so a missing end fails
    // the comparison below.
    int reportsBeforeEnd = -1;
    const auto end = [&] { reportsBeforeEnd = progress.size(); };
    connect(&download, &ZandorilDownload::downloadFinish, this, end);
    connect(&download, &ZandorilDownload::downloadError, this, end);
    for (const QList<qint64>& call : calls) {
        clock = call.at(0);
        download.on_progress(call.at(1), call.at(2));
    }
    download.on_status(status, "msg", status == sdk::cores::zandoril::DOWNLOAD_FINISHED ? 0 : 7);
    // Taken together, the two checks say that every expected report came before the end signal and
    // that none followed it.
    QCOMPARE(reportsBeforeEnd, emitted.size());
    QCOMPARE(progress.size(), emitted.size());
    for (int i = 0; i < emitted.size(); ++i) {
        QCOMPARE(progress.at(i).at(0).toLongLong(), emitted.at(i).at(0));
        QCOMPARE(progress.at(i).at(1).toLongLong(), emitted.at(i).at(1));
    }
}

void TestDownload::statusMapsToSignal_data()
{
    // Status 100310 is the success and 100400 the failure; within a failure the code alone picks
    // the text. The text column is not read for a finished row.
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("errCode");
    QTest::addColumn<bool>("finished");
    QTest::addColumn<QString>("text");
    QTest::newRow("finished") << 100310 << 0 << true << "";
    QTest::newRow("missing file") << 100400 << 404 << false << "The file is no longer on the device. Refresh the folder to see what it holds now.";
    QTest::newRow("other failure") << 100400 << 7 << false
                                   << "The device refused the download (code 7). Try again later.";
    QTest::newRow("dropped") << 100400 << -1 << false
                             << "The connection to the device broke off. Check the network, then start the download "
                                "again.";
    QTest::newRow("disk full") << 100400 << -4 << false
                               << "The disk is full. Free up space, then start the download again.";
}

void TestDownload::statusMapsToSignal()
{
    QFETCH(int, status);
    QFETCH(int, errCode);
    QFETCH(bool, finished);
    QFETCH(QString, text);
    ZandorilDownload download;
    Ends ends(download);
    // Neither init nor start has run: the wrapper turns a status into a signal without a session.
    // The library's "msg" must not reach the user, whose text comes from FailureReason::shown.
    download.on_status(status, "msg", errCode);
    ends.settle();
    QCOMPARE(ends.finish.size(), finished ? 1 : 0);
    QCOMPARE(ends.error.size(), finished ? 0 : 1);
    if (!finished) {
        QCOMPARE(ends.error.at(0).at(0).toInt(), errCode);
        QCOMPARE(FailureReason::shown(ends.error.at(0).at(1).toString()), text);
    }
}

void TestDownload::onlyFirstEndCounts_data()
{
    // Steps run in order on a fresh wrapper, and the end column names the one signal that may come
    // out. Whichever of stop and status is first wins, in both directions.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("end");
    QTest::newRow("stop without task: one pause") << QStringList{"stop", "stop"} << "pause";
    QTest::newRow("stop after finish: nothing") << QStringList{"finish", "stop"} << "finish";
    QTest::newRow("stop after error: nothing") << QStringList{"error", "stop"} << "error";
    QTest::newRow("second status ignored") << QStringList{"error", "finish"} << "error";
    QTest::newRow("status after stop ignored") << QStringList{"stop", "finish"} << "pause";
}

void TestDownload::onlyFirstEndCounts()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, end);
    ZandorilDownload download;
    Ends ends(download);
    for (const QString& step : steps) {
        if (step == "stop")
            download.stop();
        else if (step == "finish")
            download.on_status(100310, "", 0);
        else
            download.on_status(100400, "bad", 7);
    }
    ends.settle();
    QCOMPARE(ends.total(), 1);
    QCOMPARE(ends.pause.size(), end == "pause" ? 1 : 0);
    QCOMPARE(ends.finish.size(), end == "finish" ? 1 : 0);
    QCOMPARE(ends.error.size(), end == "error" ? 1 : 0);
}

void TestDownload::stopRacingStatusEndsOnce()
{
    // stop on one thread, the library's status on another, at the same moment:
    // exactly one end signal every time.
    for (int round = 0; round < 200; ++round) {
        ZandorilDownload download;
        std::atomic<int> ends{0};
        // Connected without a receiver object, so it runs directly on whichever thread emits; that
        // is why the counter is atomic.
        auto count = [&ends] { ++ends; };
        connect(&download, &ZandorilDownload::downloadFinish, count);
        connect(&download, &ZandorilDownload::downloadPause, count);
        connect(&download, &ZandorilDownload::downloadError, count);
        std::atomic<bool> go{false};
        // Spins on the flag instead of sleeping, so that on_status starts as close as possible to
        // the stop below. Either side may win, so the test asks for one end and not for a certain
        // kind.
        std::thread library([&] {
            while (!go.load()) {
            }
            download.on_status(100310, "", 0);
        });
        go = true;
        download.stop();
        // The join comes before the counter is read and before the wrapper goes out of scope, as
        // the thread may still be inside on_status.
        library.join();
        QCOMPARE(ends.load(), 1);
        QObject::disconnect(&download, nullptr, nullptr, nullptr); // the destructor's stop is not counted
    }
}

QTEST_GUILESS_MAIN(TestDownload)
#include "tst_download.moc"

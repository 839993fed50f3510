// The media stream against the test device server, without libmpv: segments
// start where a seek lands, reads wait for their bytes and come back exact, and
// a stop ends a waiting read at once, and a segment is a file of its own
// whatever was put where it goes. A received share link's file goes through
// the application object's library instance for the link.

#include "clientwindow.h"
#include "devicesimfixture.h"
#include "plantedfifo.h"

#include "media/zrdownloadfile.h"
#include "media/zrmediaplayer.h"
#include "media/zrmediastream.h"
#include "storages/zandorilsdk.h"
#include "utils/utils.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QMutex>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUrlQuery>
#include <QtTest/QtTest>

#include <atomic>
#include <condition_variable>
#include <csignal>
#include <functional>
#include <mutex>
#include <sys/syscall.h>
#include <unistd.h>
#include <sys/resource.h>
#include <thread>

namespace {

const QString kShareId = QStringLiteral("media-share");
const QString kShareCode = QStringLiteral("7341");

QByteArray pattern(int size, quint32 seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    quint32 x = seed;
    for (int i = 0; i < size; ++i) {
        x = x * 1664525u + 1013904223u;
        bytes[i] = char(x >> 24);
    }
    return bytes;
}

// The media statuses the player was given, in order, whatever thread gave them.
class StatusLog {
public:
    explicit StatusLog(ZrMediaPlayer* player)
    {
        QObject::connect(player, &ZrMediaPlayer::mediaStatusChanged, player, [this, player] {
            QMutexLocker locker(&m_lock);
            m_statuses.append(player->mediaStatus());
        }, Qt::DirectConnection);
    }
    QList<int> statuses()
    {
        QMutexLocker locker(&m_lock);
        return m_statuses;
    }

private:
    QMutex m_lock;
    QList<int> m_statuses;
};

// One step of a play as libmpv drives it: a seek when seekTo is 0 or more,
// then a read of readLen bytes (0: none) from where the stream stands.
struct Step {
    qint64 seekTo;
    qint64 readLen;
};

// The application object as the share links' gateway, with a look at every
// start of a segment's download: beforeFetch, when set, runs first on the
// starting thread, and false makes that start fail.
class GatewaySdk : public ZandorilSdk {
public:
    std::function<bool()> beforeFetch;

    bool device_online(const NetworkShare& share, const device_access_func& access) override
    {
        if (beforeFetch && !beforeFetch())
            return false;
        return ZandorilSdk::device_online(share, access);
    }
};

// Whether the thread sleeps in the kernel waiting for a lock (a futex).
bool sleepsOnLock(pid_t tid)
{
    QFile syscallNow(QStringLiteral("/proc/self/task/%1/syscall").arg(tid));
    return syscallNow.open(QIODevice::ReadOnly)
        && syscallNow.readAll().startsWith(QByteArray::number(SYS_futex) + ' ');
}

} // namespace

Q_DECLARE_METATYPE(QVector<Step>)

class TstMediaStream : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void stoppedStreamAnswersAtOnce();
    void readsAcrossSegments_data();
    void readsAcrossSegments();
    void seekAtOrBeyondEnd_data();
    void seekAtOrBeyondEnd();
    void emptyFileReadsEmpty();
    void waitingReadReportsBuffering();
    void stopEndsWaitingRead();
    void failedDownloadEndsThePlay_data();
    void failedDownloadEndsThePlay();
    void replacedSegmentIsStopped();
    void seekWaitingOutAStopStartsNothing();
    void failedAppendStopsSegment_data();
    void failedAppendStopsSegment();
    void cacheNamesAreHashes();
    void plantedSegmentIsNotFollowed_data();
    void plantedSegmentIsNotFollowed();
    void playersKeepTheirOwnSegments();
    void localFile();
    void requestRecord_data();
    void requestRecord();

private:
    ZrFileInfo sharedFile(const QString& relPath, const QByteArray& content);
    // Reads exactly n bytes from where the stream (the test's own when null)
    // stands; fewer when a read fails or the file ends.
    QByteArray readBytes(qint64 n, ZrMediaStream* stream = nullptr);
    QList<qint64> rangeOffsets();
    // The next count downloads (-1: all) start ms late, as over a slow link.
    bool delayDownloads(int ms, int count = 1);

    QTemporaryDir m_data;
    DeviceSimFixture m_sim;
    std::unique_ptr<GatewaySdk> m_sdk;
    std::unique_ptr<ZrMediaPlayer> m_player;
    std::unique_ptr<ZrMediaStream> m_stream;
    QByteArray m_content;
    ZrFileInfo m_file;
};

void TstMediaStream::initTestCase()
{
    QVERIFY(m_data.isValid());
    QVERIFY2(m_sim.start(), qPrintable(m_sim.errorString()));
    pointClientAt(m_sim, m_data);
    QVERIFY(m_sim.createShareLink(kShareId, kShareCode, 0));
    m_sdk.reset(new GatewaySdk());
    m_content = pattern(3 * 1024 * 1024 + 517, 20);
    m_file = sharedFile(QStringLiteral("Videos/clip.bin"), m_content);
}

void TstMediaStream::init()
{
    QVERIFY(m_sim.clearFaults());
    QVERIFY(m_sim.clearRequests());
    m_player.reset(new ZrMediaPlayer());
    m_player->setZr2(m_sdk.get());
    m_player->setSource(m_file.toJSValue());
    m_stream.reset(new ZrMediaStream(m_player.get()));
}

void TstMediaStream::cleanup()
{
    m_stream.reset();
    const QString cache = m_player->cachedPath();
    m_player.reset();
    Utils::clearFiles(cache, &ZrDownloadFile::isCacheName);
}

ZrFileInfo TstMediaStream::sharedFile(const QString& relPath, const QByteArray& content)
{
    ZrFileInfo file;
    if (!m_sim.writeDeviceFile(0, relPath, content))
        return file;
    file.id = m_sim.fileId(0, relPath);
    file.name = relPath.section(QLatin1Char('/'), -1);
    file.isFile = true;
    file.fileLen = content.size();
    file.fileMd5 = QString::fromLatin1(QCryptographicHash::hash(content, QCryptographicHash::Md5).toHex());
    file.mode = 1;
    file.shareId = kShareId;
    file.extractedCode = kShareCode;
    return file;
}

QByteArray TstMediaStream::readBytes(qint64 n, ZrMediaStream* stream)
{
    if (!stream)
        stream = m_stream.get();
    QByteArray out;
    QByteArray buf(256 * 1024, Qt::Uninitialized);
    while (out.size() < n) {
        const qint64 got = stream->read(buf.data(), qMin<qint64>(buf.size(), n - out.size()));
        if (got <= 0)
            break;
        out.append(buf.constData(), int(got));
    }
    return out;
}

bool TstMediaStream::delayDownloads(int ms, int count)
{
    DeviceSimFixture::Fault latency;
    latency.path = QStringLiteral("/netsdk/file");
    latency.count = count;
    latency.delayMs = ms;
    return m_sim.scriptFault(latency);
}

QList<qint64> TstMediaStream::rangeOffsets()
{
    QList<qint64> offsets;
    const QJsonArray requests = m_sim.requests(QString(), QStringLiteral("/netsdk/file"));
    for (const QJsonValue& request : requests) {
        const QString range = request.toObject().value(QStringLiteral("headers")).toObject()
                                  .value(QStringLiteral("Range")).toString();
        // "bytes=<offset>-"; a read from the start asks without a range.
        offsets.append(range.isEmpty() ? 0 : range.mid(6).section(QLatin1Char('-'), 0, 0).toLongLong());
    }
    std::sort(offsets.begin(), offsets.end());
    return offsets;
}

void TstMediaStream::stoppedStreamAnswersAtOnce()
{
    char buf[16];
    QVERIFY(m_stream->isStopped());
    QVERIFY(m_stream->open("stream://clip.bin"));
    QCOMPARE(m_stream->size(), qint64(-1));
    QCOMPARE(m_stream->seek(0), qint64(-1));
    QCOMPARE(m_stream->read(buf, sizeof buf), qint64(-1));
    QVERIFY(m_stream->segmentStarts().isEmpty());
    QVERIFY(m_sim.requests(QString(), QStringLiteral("/netsdk/file")).isEmpty());
}

void TstMediaStream::readsAcrossSegments_data()
{
    QTest::addColumn<qint64>("cutAfter");
    QTest::addColumn<QVector<Step>>("steps");
    QTest::addColumn<QList<qint64>>("segments");

    const qint64 size = 3 * 1024 * 1024 + 517;
    QTest::newRow("one segment from the start")
        << qint64(-1) << QVector<Step> { { 0, 700000 }, { -1, size - 700000 } } << QList<qint64> { 0 };
    QTest::newRow("back into the stored bytes")
        << qint64(-1) << QVector<Step> { { 0, 500000 }, { 1000, 4000 }, { 499000, 2000 } } << QList<qint64> { 0 };
    // The first download ends after a million bytes: a seek ahead and a seek
    // just past its end each start a segment of their own there.
    QTest::newRow("ahead and just past a segment's end")
        << qint64(1000000)
        << QVector<Step> { { 0, 1000000 }, { 2000000, 300000 }, { 1000000, 1500000 }, { 999990, 20 } }
        << QList<qint64> { 0, 1000000, 2000000 };
    QTest::newRow("last bytes, then the end")
        << qint64(-1) << QVector<Step> { { size - 100, 100 }, { -1, 10 } } << QList<qint64> { size - 100 };
}

void TstMediaStream::readsAcrossSegments()
{
    QFETCH(qint64, cutAfter);
    QFETCH(QVector<Step>, steps);
    QFETCH(QList<qint64>, segments);
    if (cutAfter >= 0) {
        DeviceSimFixture::Fault cut;
        cut.path = QStringLiteral("/netsdk/file");
        cut.cutAfterBytes = cutAfter;
        QVERIFY(m_sim.scriptFault(cut));
    }
    QVERIFY(delayDownloads(150, -1));

    m_stream->begin();
    QVERIFY(m_stream->open("stream://clip.bin"));
    QCOMPARE(m_stream->size(), qint64(m_content.size()));
    qint64 at = 0;
    for (const Step& step : steps) {
        if (step.seekTo >= 0) {
            QCOMPARE(m_stream->seek(step.seekTo), step.seekTo);
            at = step.seekTo;
        }
        const qint64 expected = qMin<qint64>(step.readLen, m_content.size() - at);
        const QByteArray got = readBytes(step.readLen);
        QCOMPARE(got.size(), int(expected));
        QVERIFY2(got == m_content.mid(int(at), int(expected)), qPrintable(QStringLiteral("bytes at %1").arg(at)));
        at += got.size();
    }
    QCOMPARE(m_stream->segmentStarts(), segments);
    // The device was asked from each segment's start, and from nowhere else.
    QCOMPARE(rangeOffsets(), segments);
}

void TstMediaStream::seekAtOrBeyondEnd_data()
{
    QTest::addColumn<qint64>("pos");
    QTest::newRow("at the end") << qint64(m_content.size());
    QTest::newRow("one past") << qint64(m_content.size() + 1);
    QTest::newRow("far beyond") << (qint64(1) << 40);
}

void TstMediaStream::seekAtOrBeyondEnd()
{
    QFETCH(qint64, pos);
    char buf[64];
    m_stream->begin();
    QVERIFY(m_stream->open("stream://clip.bin"));
    QCOMPARE(m_stream->seek(pos), qint64(0));
    QCOMPARE(m_stream->read(buf, sizeof buf), qint64(0));
    QVERIFY(m_stream->segmentStarts().isEmpty());
    QVERIFY(m_sim.requests(QString(), QStringLiteral("/netsdk/file")).isEmpty());
}

void TstMediaStream::emptyFileReadsEmpty()
{
    m_player->setSource(sharedFile(QStringLiteral("Videos/empty.mp4"), QByteArray()).toJSValue());
    char buf[64];
    m_stream->begin();
    QVERIFY(m_stream->open("stream://empty.mp4"));
    QCOMPARE(m_stream->size(), qint64(0));
    QCOMPARE(m_stream->seek(0), qint64(0));
    QCOMPARE(m_stream->read(buf, sizeof buf), qint64(0));
    QVERIFY(m_stream->segmentStarts().isEmpty());
}

void TstMediaStream::waitingReadReportsBuffering()
{
    QVERIFY(delayDownloads(1200));
    StatusLog log(m_player.get());
    m_stream->begin();
    QVERIFY(m_stream->open("stream://clip.bin"));
    // Reads never start a segment: the seek to 0 that follows the opening does.
    QCOMPARE(m_stream->seek(0), qint64(0));
    QByteArray got;
    std::thread reader([&] { got = readBytes(4096); });
    QTRY_VERIFY_WITH_TIMEOUT(log.statuses().contains(ZrMediaPlayer::BufferingMedia), 5000);
    reader.join();
    QCOMPARE(got, m_content.left(4096));
    QCOMPARE(log.statuses().last(), int(ZrMediaPlayer::BufferedMedia));
    QCOMPARE(m_player->mediaStatus(), ZrMediaPlayer::BufferedMedia);
}

void TstMediaStream::stopEndsWaitingRead()
{
    QVERIFY(delayDownloads(5000));
    StatusLog log(m_player.get());
    m_stream->begin();
    QVERIFY(m_stream->open("stream://clip.bin"));
    QCOMPARE(m_stream->seek(0), qint64(0));
    qint64 result = 0;
    std::thread reader([&] {
        char buf[4096];
        result = m_stream->read(buf, sizeof buf);
    });
    QTRY_VERIFY_WITH_TIMEOUT(log.statuses().contains(ZrMediaPlayer::BufferingMedia), 5000);
    QElapsedTimer clock;
    clock.start();
    m_stream->stop();
    reader.join();
    QVERIFY2(clock.elapsed() < 500, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(result, qint64(-1));
    // Until the next play everything answers at once.
    char buf[16];
    QCOMPARE(m_stream->read(buf, sizeof buf), qint64(-1));
    QCOMPARE(m_stream->seek(10), qint64(-1));
    QCOMPARE(m_stream->size(), qint64(-1));
    QVERIFY(m_stream->segmentStarts().isEmpty());
}

void TstMediaStream::failedDownloadEndsThePlay_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("delivered"); // bytes read before the failure
    QTest::newRow("refused by the device") << "refused" << 0;
    QTest::newRow("connection cut mid-way") << "cut" << 200000;
    QTest::newRow("no session to fetch through") << "nosession" << 0;
}

// A play whose bytes will never come fails: the read waiting for them ends
// at once, and the stream says so, instead of buffering for ever.
void TstMediaStream::failedDownloadEndsThePlay()
{
    QFETCH(QString, how);
    QFETCH(int, delivered);
    DeviceSimFixture::Fault fault;
    fault.path = QStringLiteral("/netsdk/file");
    fault.count = -1;
    if (how == "refused") {
        fault.hasCode = true;
        fault.code = 404;
        fault.info = QStringLiteral("no such file");
    } else if (how == "cut") {
        fault.cutAfterBytes = delivered;
    } else {
        m_player->setZr2(nullptr);
    }
    if (how != "nosession")
        QVERIFY(m_sim.scriptFault(fault));
    m_stream->begin();
    QVERIFY(m_stream->open("stream://clip.bin"));
    const qint64 seeked = m_stream->seek(0);
    QCOMPARE(seeked, how == "nosession" ? qint64(-1) : qint64(0));
    std::atomic<bool> done{false};
    QByteArray got;
    std::thread reader([&] {
        got = readBytes(m_content.size());
        done = true;
    });
    const bool ended = QTest::qWaitFor([&] { return done.load(); }, 20000);
    if (!ended)
        m_stream->stop(); // lets the reader go before the test fails
    reader.join();
    QVERIFY(ended);
    QVERIFY(m_stream->failed());
    QVERIFY(got.size() <= delivered);
    QCOMPARE(got, m_content.left(got.size()));
}

void TstMediaStream::replacedSegmentIsStopped()
{
    // The first download stays silent: its segment holds nothing yet when the
    // same start is asked again.
    QVERIFY(delayDownloads(5000));
    const qint64 at = 4096;
    m_stream->begin();
    QVERIFY(m_stream->open("stream://clip.bin"));
    QCOMPARE(m_stream->seek(at), at);
    ZrDownloadFile* first = m_stream->segment(at);
    QVERIFY(first);
    QCOMPARE(first->endOffset(), at);
    QCOMPARE(m_stream->seek(at), at);
    ZrDownloadFile* second = m_stream->segment(at);
    QVERIFY(second && second != first);
    QVERIFY(first->stopped());
    QVERIFY(!second->stopped());
    QCOMPARE(readBytes(10000), m_content.mid(int(at), 10000));
    QCOMPARE(m_stream->segmentStarts(), QList<qint64> { at });
}

// A seek that has found the stream playing and waits for its lock while a
// stop runs answers as a stopped stream does once it gets the lock: -1, with
// nothing moved or started (it answered 0, "end of file", to a stopped
// stream). The first seek holds the lock, inside its segment's start, until
// the second one sleeps on it; then the stop runs on the first seek's thread
// (the lock is recursive) and that start fails.
void TstMediaStream::seekWaitingOutAStopStartsNothing()
{
    m_stream->begin();
    QVERIFY(m_stream->open("stream://clip.bin"));
    std::mutex lock;
    std::condition_variable wake;
    bool release = false;
    int starts = 0;
    std::atomic<bool> holding{false};
    m_sdk->beforeFetch = [&] {
        std::unique_lock<std::mutex> guard(lock);
        if (starts++ > 0)
            return true;
        holding.store(true);
        wake.wait(guard, [&] { return release; });
        m_stream->stop();
        return false;
    };
    std::thread first([&] { m_stream->seek(0); });
    QTRY_VERIFY(holding.load());
    std::atomic<pid_t> waiterTid{0};
    qint64 second = 0;
    std::thread waiter([&] {
        waiterTid.store(pid_t(::syscall(SYS_gettid)));
        second = m_stream->seek(8192);
    });
    QTRY_VERIFY(waiterTid.load() && sleepsOnLock(waiterTid.load()));
    {
        std::lock_guard<std::mutex> guard(lock);
        release = true;
    }
    wake.notify_all();
    first.join();
    waiter.join();
    m_sdk->beforeFetch = nullptr;
    QCOMPARE(second, qint64(-1));
    QVERIFY(m_stream->segmentStarts().isEmpty());
    QVERIFY(m_stream->isStopped());
}

void TstMediaStream::failedAppendStopsSegment_data()
{
    QTest::addColumn<qint64>("sizeLimit");
    QTest::addColumn<QList<qint64>>("chunks");
    QTest::addColumn<QList<qint64>>("offsets");   // -1: continues the stored bytes
    QTest::addColumn<qint64>("stored");

    QTest::newRow("all stored") << qint64(0) << QList<qint64> { 6000, 6000, 1000 } << QList<qint64> { -1, -1, -1 }
                                << qint64(13000);
    // The second chunk lands in part; the third would fit where it began.
    QTest::newRow("written in part") << qint64(10000) << QList<qint64> { 6000, 6000, 1000 }
                                     << QList<qint64> { -1, -1, -1 } << qint64(6000);
    QTest::newRow("not written at all") << qint64(6000) << QList<qint64> { 6000, 6000, 1000 }
                                        << QList<qint64> { -1, -1, -1 } << qint64(6000);
    QTest::newRow("a chunk out of place") << qint64(0) << QList<qint64> { 6000, 1000, 1000 }
                                          << QList<qint64> { -1, 9000, -1 } << qint64(6000);
}

void TstMediaStream::failedAppendStopsSegment()
{
    QFETCH(qint64, sizeLimit);
    QFETCH(QList<qint64>, chunks);
    QFETCH(QList<qint64>, offsets);
    QFETCH(qint64, stored);

    // A segment whose download brings nothing while the test runs (the device
    // holds its answer), fed its chunks as the library would.
    QVERIFY(delayDownloads(20000));
    QTemporaryDir folder;
    ZrDownloadFile segment(m_sdk.get(), m_stream.get());
    segment.start(m_file, 0, folder.path());
    QTRY_VERIFY(!m_sim.requests(QString(), QStringLiteral("/netsdk/file")).isEmpty());

    struct rlimit saved {};
    QVERIFY(getrlimit(RLIMIT_FSIZE, &saved) == 0);
    auto sigxfsz = std::signal(SIGXFSZ, SIG_IGN);
    if (sizeLimit > 0) {
        struct rlimit limit = saved;
        limit.rlim_cur = rlim_t(sizeLimit);
        QVERIFY(setrlimit(RLIMIT_FSIZE, &limit) == 0);
    }
    qint64 fed = 0;
    for (int i = 0; i < chunks.size(); ++i) {
        const qint64 at = offsets.at(i) < 0 ? segment.endOffset() : offsets.at(i);
        const QByteArray chunk = m_content.mid(int(at), int(chunks.at(i)));
        segment.on_stream(chunk.constData(), chunk.size(), at);
        fed = at + chunk.size();
    }
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, sigxfsz);

    QCOMPARE(segment.endOffset(), stored);
    QCOMPARE(segment.failed(), stored < fed);
    QByteArray held(int(stored), Qt::Uninitialized);
    QCOMPARE(segment.get(held.data(), held.size(), 0), stored);
    QVERIFY(held == m_content.left(int(stored)));
    // Nothing is held beyond the stored bytes: a read there has to wait.
    QVERIFY(!segment.contain(stored));
    if (segment.failed())
        QTRY_VERIFY(segment.stopped());
}

void TstMediaStream::cacheNamesAreHashes()
{
    const QByteArray content = pattern(200000, 7);
    ZrFileInfo hostile = sharedFile(QStringLiteral("Videos/evil.mp4"), content);
    hostile.name = QStringLiteral("../../outside/\n..evil.mp4");
    m_player->setSource(hostile.toJSValue());
    const QString cache = m_player->cachedPath();
    const QStringList before = QDir(m_data.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    m_stream->begin();
    QVERIFY(m_stream->open("stream://x"));
    QCOMPARE(m_stream->seek(0), qint64(0));
    QCOMPARE(readBytes(content.size()), content);
    QCOMPARE(m_stream->seek(150000), qint64(150000));
    const QStringList names = QDir(cache).entryList(QDir::Files);
    QCOMPARE(names.size(), 2);   // the stream cache file and one segment
    const QRegularExpression hashed(QStringLiteral("^[0-9a-f]{40}(_0)?$"));
    for (const QString& name : names)
        QVERIFY2(hashed.match(name).hasMatch(), qPrintable(name));
    QCOMPARE(QFileInfo(m_stream->fName()).size(), qint64(content.size()));
    QCOMPARE(QDir(m_data.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    QVERIFY(!QFileInfo::exists(m_data.filePath(QStringLiteral("outside"))));
}

void TstMediaStream::plantedSegmentIsNotFollowed_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("a link to a file outside") << "link";
    QTest::newRow("a second name of a file outside") << "hard link";
    QTest::newRow("a FIFO") << "fifo";
}

// Something other than the stream's own file where a segment goes: the
// segment is a file made anew, the bytes read back are the device's, nothing
// waits on a FIFO, and the file outside stays as it was.
void TstMediaStream::plantedSegmentIsNotFollowed()
{
    QFETCH(QString, kind);
    const QByteArray content = pattern(200000, 9);
    const ZrFileInfo file = sharedFile(QStringLiteral("Videos/planted.mp4"), content);
    m_player->setSource(file.toJSValue());
    const QString cache = m_player->cachedPath();
    QVERIFY(QDir().mkpath(cache));
    const QString segment = cache + QLatin1Char('/') + ZrDownloadFile::segmentName(file, 0);
    const QString outside = m_data.filePath(QStringLiteral("outside.bin"));
    const QByteArray outsideBytes = "a file of the user's, outside the media cache";
    {
        QFile f(outside);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(outsideBytes) == outsideBytes.size());
    }
    PlantedEntry planted(kind, outside, segment, 10000);
    QVERIFY(planted.made());

    m_stream->begin();
    QVERIFY(m_stream->open("stream://planted.mp4"));
    QCOMPARE(m_stream->seek(0), qint64(0));
    const QByteArray read = readBytes(content.size());
    const bool waited = planted.waitedOn();
    m_stream->stop();
    QVERIFY2(!waited, "the stream waited on a FIFO in its cache");
    QVERIFY(read == content);
    QFile after(outside);
    QVERIFY(after.open(QIODevice::ReadOnly));
    QCOMPARE(after.readAll(), outsideBytes);
}

// Two players at once on two files of the same name that have no checksum:
// each reads its own bytes back after the other wrote its segment, and a stop
// of one leaves the other's segments in place.
void TstMediaStream::playersKeepTheirOwnSegments()
{
    const QByteArray first = pattern(300000, 41);
    const QByteArray second = pattern(300000, 42);
    ZrFileInfo a = sharedFile(QStringLiteral("One/same.mp4"), first);
    ZrFileInfo b = sharedFile(QStringLiteral("Two/same.mp4"), second);
    a.fileMd5.clear();
    b.fileMd5.clear();
    m_player->setSource(a.toJSValue());
    ZrMediaPlayer otherPlayer;
    otherPlayer.setZr2(m_sdk.get());
    otherPlayer.setSource(b.toJSValue());
    ZrMediaStream other(&otherPlayer);

    m_stream->begin();
    QVERIFY(m_stream->open("stream://same.mp4"));
    QCOMPARE(m_stream->seek(0), qint64(0));
    QCOMPARE(readBytes(first.size()), first);
    other.begin();
    QVERIFY(other.open("stream://same.mp4"));
    QCOMPARE(other.seek(0), qint64(0));
    QCOMPARE(readBytes(second.size(), &other), second);
    QVERIFY(m_player->cachedPath() != otherPlayer.cachedPath());

    // Read again from what the segments hold: no new download is needed.
    QCOMPARE(m_stream->seek(1000), qint64(1000));
    QCOMPARE(readBytes(5000), first.mid(1000, 5000));
    m_player->stop();
    QCOMPARE(other.seek(2000), qint64(2000));
    QCOMPARE(readBytes(5000, &other), second.mid(2000, 5000));
    QVERIFY(!QDir(otherPlayer.cachedPath()).entryList(QDir::Files).isEmpty());
    other.stop();
}

void TstMediaStream::localFile()
{
    QTemporaryDir folder;
    const QByteArray content = pattern(70000, 3);
    const QString path = folder.filePath(QStringLiteral("song.mp3"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    // A file the user may only read still plays.
    QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner));
    ZrFileInfo local;
    local.local = true;
    local.name = QStringLiteral("song.mp3");
    local.filePath = path;
    m_player->setSource(local.toJSValue());
    m_stream->begin();
    QVERIFY(m_stream->open("stream://song.mp3"));
    QCOMPARE(m_stream->size(), qint64(content.size()));
    QCOMPARE(m_stream->seek(1234), qint64(1234));
    QCOMPARE(readBytes(5000), content.mid(1234, 5000));
    QVERIFY(m_stream->segmentStarts().isEmpty());

    local.filePath = folder.filePath(QStringLiteral("gone.mp3"));
    m_player->setSource(local.toJSValue());
    m_stream->begin();
    QVERIFY(!m_stream->open("stream://gone.mp3"));
}

void TstMediaStream::requestRecord_data()
{
    QTest::addColumn<QVariantMap>("file");
    QTest::addColumn<int>("type");
    QTest::addColumn<qint64>("fileId");
    QTest::addColumn<QString>("owner");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("url");

    ZrFileInfo device;
    device.id = (qint64(1) << 33) + 5;
    device.fileMd5 = QStringLiteral("0123456789abcdef0123456789abcdef");
    device.fileCatetory = 3;
    device.shareId = kShareId;
    device.extractedCode = kShareCode;
    QTest::newRow("device file of the signed-in user") << device.toJSValue() << 0 << device.id << "user-1" << "" << "";
    device.ower = QStringLiteral("owner-9");
    QTest::newRow("device file of its owner") << device.toJSValue() << 0 << device.id << "owner-9" << "" << "";
    ZrFileInfo usb;
    usb.isUsb = true;
    usb.filePath = QStringLiteral("/storage/usb/a b#1.mp4");
    usb.url = QStringLiteral("usb://x/a b#1.mp4");
    QTest::newRow("outside storage by address")
        << usb.toJSValue() << 1 << qint64(0) << "" << "%2Fstorage%2Fusb%2Fa%20b%231.mp4" << "usb://x/a b#1.mp4";
}

void TstMediaStream::requestRecord()
{
    QFETCH(QVariantMap, file);
    QFETCH(int, type);
    QFETCH(qint64, fileId);
    QFETCH(QString, owner);
    QFETCH(QString, path);
    QFETCH(QString, url);
    ZrFileInfo info;
    info.fromJSValue(file);
    const sdk::cores::model::down_file_info record = ZrDownloadFile::request(info, 777, QStringLiteral("user-1"));
    QCOMPARE(record.type, type);
    QCOMPARE(qint64(record.file_id), fileId);
    QCOMPARE(QString::fromStdString(record.owner), owner);
    QCOMPARE(QString::fromStdString(record.path), path);
    QCOMPARE(QString::fromStdString(record.url), url);
    QCOMPARE(qint64(record.offset), qint64(777));
    QCOMPARE(record.share_kind, 0);
    if (type == 0) {
        QCOMPARE(record.kind, 2);
        QCOMPARE(QString::fromStdString(record.file_md5), info.fileMd5);
        QCOMPARE(record.file_category, info.fileCatetory);
        QCOMPARE(QString::fromStdString(record.share_id), kShareId);
        QCOMPARE(QString::fromStdString(record.share_code), kShareCode);
    }
    // Segment names: a hash, the outside-storage mark, the start.
    const QString name = ZrDownloadFile::segmentName(info, 777);
    QVERIFY2(QRegularExpression(type == 1 ? "^[0-9a-f]{40}_usb_777$" : "^[0-9a-f]{40}_777$").match(name).hasMatch(),
             qPrintable(name));
}

QTEST_MAIN(TstMediaStream)
#include "tst_mediastream.moc"

// How long a write of another thread waits for the database's write lock while
// the queues run, and how long the window's thread stalls meanwhile: a folder
// of small files (3,200 of 4 KiB by default) goes through the download queue
// (listed, then fetched) and a folder of 100 files through the upload queue,
// side by side. A writer writes through a DBHelp of its own every 20 ms on the
// download queue's thread and one on the upload queue's thread; the GUI thread
// (this program's main thread) writes every 20 ms as the window does, through
// the finished list's reader, whose thread owns that write, and takes the
// answer when it comes. Each write's time is taken: on the queues' threads the
// call, on the GUI thread the call (its stall) and, as the reader's thread's
// writer, the time to the answer. A 1 ms timer on the GUI thread gives the
// window's longest gap. Per run the longest and the 99th percentile of each
// writer and of all are printed, the longest gap, and their medians over the
// runs. Built against the head before a change (the same source), it gives the
// figures before; bench-rounds alternates the two. A third argument names the
// threads that get a writer (down, up, gui; default all three). A write that
// fails is counted ("refused"). Built, not run by CI.
//
// With "upfolder", a folder of small files (10,000 by default) is queued for
// upload through the upload queue's DBHelp, as the queue's thread does, while
// a writer of another thread writes every 2 ms: the insert's time and that
// writer's longest wait and 99th percentile, per run and their medians.
//
//   bench_db_wait [files, default 3200] [runs, default 3] [writers, default down,up,gui]
//   bench_db_wait upfolder [files, default 10000] [runs, default 5]
#include "../median.h"
#include "devicesimfixture.h"
#include "queuesession.h"
#include "transferenv.h"

#include "manager/qvdownloadmanager.h"
#include "manager/qvfinishmanager.h"
#include "manager/qvuploadmanager.h"
#include "storages/dbhelp.h"
#include "types/zrfolderinfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kWriteEveryMs = 20;
constexpr int kUploads = 100;

// A device of the model and version that takes files above the MD5 size limit
// without an MD5, as the test server's devices report themselves.
class BenchSession : public QueueSession {
public:
    int getCurrentDeviceType() override { return 2; }
};

// Writes through a DBHelp of its own every kWriteEveryMs on the thread it
// lives on, keeping each write's time in ms.
class Writer : public QObject {
public:
    explicit Writer(const QString& dbPath)
        : m_db(0, dbPath)
    {
        m_timer.setInterval(kWriteEveryMs);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            QElapsedTimer t;
            t.start();
            if (!m_db.deleteAllFinishFile(QStringLiteral("someone else"), QStringLiteral("another device")))
                ++m_refused;
            m_waits.push_back(t.nsecsElapsed() / 1e6);
        });
        m_timer.start();
    }
    std::vector<double> waits() const { return m_waits; }
    int refused() const { return m_refused; }

private:
    DBHelp m_db;
    QTimer m_timer;
    std::vector<double> m_waits;
    int m_refused = 0;
};

// Writes every kWriteEveryMs as the window does: the finished list's reader
// deletes a row (none that exists) on its own thread and answers. stalls: the
// GUI thread's time in each request; answers: each request's time to its
// answer. One request at a time; a tick while one is out is skipped.
class GuiWriter : public QObject {
public:
    explicit GuiWriter(Zandoril* session)
    {
        m_reader.init(session, nullptr);
        connect(&m_reader, &QVFinishManager::rDeleteFinishFiles, this, [this](bool rs, QList<FinishFileInfo>) {
            if (!rs)
                ++m_refused;
            m_answers.push_back(m_asked.nsecsElapsed() / 1e6);
            m_out = false;
        });
        m_timer.setInterval(kWriteEveryMs);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            if (m_out)
                return;
            FinishFileInfo none;
            none.fId = -1;
            m_out = true;
            m_asked.start();
            m_reader.deleteFinishFiles({none});
            m_stalls.push_back(m_asked.nsecsElapsed() / 1e6);
        });
        m_timer.start();
    }
    void stop() { m_timer.stop(); }
    bool out() const { return m_out; }
    std::vector<double> stalls() const { return m_stalls; }
    std::vector<double> answers() const { return m_answers; }
    int refused() const { return m_refused; }

private:
    QVFinishManager m_reader;
    QTimer m_timer;
    QElapsedTimer m_asked;
    bool m_out = false;
    std::vector<double> m_stalls;
    std::vector<double> m_answers;
    int m_refused = 0;
};

// The longest time the GUI thread's event loop took between two ticks of a
// 1 ms timer, less the ms: how long the window answered nothing.
class GapMeter : public QObject {
public:
    GapMeter()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            const double now = m_clock.nsecsElapsed() / 1e6;
            m_longest = std::max(m_longest, now - m_last - 1);
            m_last = now;
        });
        m_clock.start();
        m_timer.start();
    }
    double longest() const { return m_longest; }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    double m_last = 0;
    double m_longest = 0;
};

// Runs make on object's thread and waits for it.
template <typename Make>
void onThreadOf(QObject* object, Make make)
{
    QMetaObject::invokeMethod(object, make, Qt::BlockingQueuedConnection);
}

double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}

// The writers' figures: the download queue's thread, the upload queue's, the
// GUI thread's stall, the reader's thread (to the answer), and all of them.
constexpr int kFigures = 5;
const char* const kFigureNames[kFigures] = {"download thread", "upload thread", "GUI thread", "reader thread", "all"};

struct RunFigures {
    double longest[kFigures] = {};
    double p99[kFigures] = {};
    double gap = 0;   // the window's longest gap
    size_t writes = 0;
    int refused = 0;
    double seconds = -1;
};

// One run: both queues with a writer on each of their threads and one here,
// until the download queue stops.
RunFigures oneRun(QueueSession& session, const QList<ZrFileInfo>& downs, const QString& upFolder,
                  const QString& target, const QString& dbPath, const QStringList& writers)
{
    RunFigures out;
    QVDownloadManager down;
    down.init(&session);
    QVUploadManager up;
    up.init(&session);
    Writer* onDown = nullptr;
    Writer* onUp = nullptr;
    if (writers.contains(QLatin1String("down")))
        onThreadOf(&down, [&] { onDown = new Writer(dbPath); });
    if (writers.contains(QLatin1String("up")))
        onThreadOf(&up, [&] { onUp = new Writer(dbPath); });
    std::unique_ptr<GuiWriter> onGui;
    if (writers.contains(QLatin1String("gui")))
        onGui = std::make_unique<GuiWriter>(&session);
    QEventLoop loop;
    bool stopped = false;
    QObject::connect(&down, &QVDownloadManager::rStop, &loop, [&] {
        stopped = true;
        loop.quit();
    });
    QTimer::singleShot(20 * 60 * 1000, &loop, &QEventLoop::quit);
    QElapsedTimer t;
    t.start();
    std::unique_ptr<GapMeter> gaps = std::make_unique<GapMeter>();
    up.addUpFiles(ZrFolderInfo(), {QUrl::fromLocalFile(upFolder)}, true);
    down.addDownFiles(1, target, downs);
    loop.exec();
    out.seconds = stopped ? t.nsecsElapsed() / 1e9 : -1;
    out.gap = gaps->longest();
    gaps.reset();
    std::vector<double> waits[kFigures];
    out.refused += (onDown ? onDown->refused() : 0) + (onUp ? onUp->refused() : 0);
    if (onDown)
        onThreadOf(&down, [&] { waits[0] = onDown->waits(); delete onDown; });
    if (onUp)
        onThreadOf(&up, [&] { waits[1] = onUp->waits(); delete onUp; });
    if (onGui) {
        onGui->stop();
        QElapsedTimer answer;
        answer.start();
        while (onGui->out() && answer.elapsed() < 60 * 1000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        waits[2] = onGui->stalls();
        waits[3] = onGui->answers();
        out.refused += onGui->refused();
    }
    onGui.reset();
    for (int i = 0; i < kFigures - 1; ++i)
        waits[kFigures - 1].insert(waits[kFigures - 1].end(), waits[i].begin(), waits[i].end());
    for (int i = 0; i < kFigures; ++i) {
        out.longest[i] = waits[i].empty() ? 0 : *std::max_element(waits[i].begin(), waits[i].end());
        out.p99[i] = percentile(waits[i], 0.99);
    }
    // A GUI-thread request counts once in the writes, as on the other threads.
    out.writes = waits[0].size() + waits[1].size() + waits[3].size();
    QEventLoop stopLoop;
    QObject::connect(&up, &QVUploadManager::rStop, &stopLoop, &QEventLoop::quit);
    QTimer::singleShot(60 * 1000, &stopLoop, &QEventLoop::quit);
    up.allDelete();
    stopLoop.exec();
    return out;
}

bool writeUploads(const QString& folder)
{
    QDir().mkpath(folder);
    for (int i = 0; i < kUploads; ++i) {
        QFile f(QString("%1/u%2.bin").arg(folder).arg(i, 3, 10, QLatin1Char('0')));
        const QByteArray data = TransferEnv::pattern(4096 * (1 + i % 4), i);
        if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size())
            return false;
    }
    return true;
}

constexpr int kOtherWriteEveryMs = 2;

// One insert of the folder's upload row and content, with a writer of another
// thread meanwhile; the rows go again afterwards.
void oneUpFolderRun(const QString& dbPath, const QString& folder, double& insertMs, double& longest, double& p99)
{
    DBHelp queue(1, dbPath);
    std::atomic<bool> done{false};
    std::vector<double> waits;
    std::unique_ptr<QThread> writer(QThread::create([&] {
        DBHelp other(0, dbPath);
        while (!done.load()) {
            QElapsedTimer t;
            t.start();
            other.deleteAllFinishFile(QStringLiteral("someone else"), QStringLiteral("another device"));
            waits.push_back(t.nsecsElapsed() / 1e6);
            QThread::msleep(kOtherWriteEveryMs);
        }
    }));
    writer->start();
    QThread::msleep(20);
    UploadFileInfo row;
    row.fileName = QStringLiteral("many");
    row.filePath = folder;
    row.accessId = QStringLiteral("bench");
    row.deviceId = QStringLiteral("bench");
    row.fileState = 2;
    row.isFolder = true;
    QList<UploadFileInfo> rows{row};
    QElapsedTimer t;
    t.start();
    queue.addUploadFile(rows);
    insertMs = t.nsecsElapsed() / 1e6;
    QThread::msleep(20);
    done = true;
    writer->wait();
    longest = waits.empty() ? 0 : *std::max_element(waits.begin(), waits.end());
    p99 = percentile(waits, 0.99);
    queue.deleteAllUploadFile(QStringLiteral("bench"), QStringLiteral("bench"));
}

int upFolder(int files, int runs)
{
    TransferEnv env(2000);
    QTemporaryDir work;
    const QString folder = work.filePath(QStringLiteral("many"));
    QDir().mkpath(folder);
    for (int i = 0; i < files; ++i) {
        QFile f(QString("%1/f%2.bin").arg(folder).arg(i, 5, 10, QLatin1Char('0')));
        if (!f.open(QIODevice::WriteOnly) || f.write("x") != 1) {
            std::fprintf(stderr, "cannot write the files to upload\n");
            return 1;
        }
    }
    std::vector<double> inserts, longests, p99s;
    for (int r = 0; r < runs; ++r) {
        double insertMs = 0, longest = 0, p99 = 0;
        oneUpFolderRun(env.dbPath(), folder, insertMs, longest, p99);
        inserts.push_back(insertMs);
        longests.push_back(longest);
        p99s.push_back(p99);
        std::printf("run %d: upload folder insert %.1f ms; other writer longest %.1f p99 %.1f ms\n", r + 1, insertMs,
                    longest, p99);
        std::fflush(stdout);
    }
    std::printf("median over %d runs (%d files): upload folder insert %.1f ms; other writer longest %.1f p99 %.1f ms\n",
                runs, files, median(inserts), median(longests), median(p99s));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc > 1 && QByteArray(argv[1]) == "upfolder")
        return upFolder(argc > 2 ? QByteArray(argv[2]).toInt() : 10000, argc > 3 ? QByteArray(argv[3]).toInt() : 5);
    const int files = argc > 1 ? QByteArray(argv[1]).toInt() : 3200;
    const int runs = argc > 2 ? QByteArray(argv[2]).toInt() : 3;
    const QStringList writers = QString::fromLatin1(argc > 3 ? argv[3] : "down,up,gui").split(QLatin1Char(','));

    TransferEnv env(2000);
    DeviceSimFixture sim;
    BenchSession session;
    if (!env.isValid() || !sim.start() || !session.connect(sim)
        || !sim.setAppKey(DeviceSession::kAppId, DeviceSession::kAppKey)) {
        std::fprintf(stderr, "server: %s\n", qPrintable(sim.errorString()));
        return 1;
    }
    for (int i = 0; i < files; ++i)
        sim.writeDeviceFile(0, QString("bench/small/f%1.bin").arg(i, 5, 10, QLatin1Char('0')),
                            TransferEnv::pattern(4096, i));
    ZrFileInfo folder;
    folder.id = sim.fileId(0, "bench/small");
    folder.name = "small";
    folder.isFile = false;

    QTemporaryDir work;
    std::vector<double> longest[kFigures], p99[kFigures], gap;
    for (int r = 0; r < runs; ++r) {
        const QString upFolder = work.filePath(QString("up%1").arg(r));
        const QString target = work.filePath(QString("down%1").arg(r));
        QDir().mkpath(target);
        if (!writeUploads(upFolder)) {
            std::fprintf(stderr, "cannot write the files to upload\n");
            return 1;
        }
        const RunFigures f = oneRun(session, {folder}, upFolder, target, env.dbPath(), writers);
        if (f.seconds <= 0) {
            std::fprintf(stderr, "run %d: the download queue did not stop\n", r + 1);
            return 1;
        }
        std::printf("run %d: %.1f s, %zu writes, %d refused;", r + 1, f.seconds, f.writes, f.refused);
        for (int i = 0; i < kFigures; ++i) {
            longest[i].push_back(f.longest[i]);
            p99[i].push_back(f.p99[i]);
            std::printf(" %s longest %.1f p99 %.1f ms;", kFigureNames[i], f.longest[i], f.p99[i]);
        }
        gap.push_back(f.gap);
        std::printf(" window gap %.1f ms\n", f.gap);
        std::fflush(stdout);
        QDir(target).removeRecursively();
        QDir(upFolder).removeRecursively();
    }
    std::printf("median over %d runs (%d files):", runs, files);
    for (int i = 0; i < kFigures; ++i)
        std::printf(" %s longest %.1f p99 %.1f ms;", kFigureNames[i], median(longest[i]), median(p99[i]));
    std::printf(" window gap %.1f ms\n", median(gap));
    return 0;
}

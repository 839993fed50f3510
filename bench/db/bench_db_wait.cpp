// How long a write of another thread waits for the database's write lock while
// the queues run: a folder of small files (3,200 of 4 KiB by default) goes
// through the download queue and a folder of 100 files through the upload
// queue, side by side, and three writers each write through a DBHelp of their
// own every 20 ms: one on the download queue's thread, one on the upload
// queue's thread and one on the GUI thread (this program's main thread). Each
// write's time is taken; per run the longest and the 99th percentile of each
// writer and of all are printed, and their medians over the runs. Built
// against the head before a change (the same source), it gives the figures
// before; bench-rounds alternates the two. A third argument names the threads
// that get a writer (down, up, gui; default all three): at a head where a
// write on the download queue's thread waits for the step the queue holds
// there until the busy time-out, "up,gui" still compares. A write that fails
// is counted ("refused"). Built, not run by CI.
//
//   bench_db_wait [files, default 3200] [runs, default 3] [writers, default down,up,gui]
#include "../median.h"
#include "devicesimfixture.h"
#include "queuesession.h"
#include "transferenv.h"

#include "manager/qvdownloadmanager.h"
#include "manager/qvuploadmanager.h"
#include "storages/dbhelp.h"
#include "types/zrfolderinfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <algorithm>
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

struct RunFigures {
    double longest[4] = {0, 0, 0, 0};   // download thread, upload thread, GUI thread, all
    double p99[4] = {0, 0, 0, 0};
    size_t writes = 0;
    int refused = 0;
    double seconds = -1;
};

// One run: both queues with a writer on each of their threads and one here,
// until the download queue stops.
RunFigures oneRun(QueueSession& session, const QString& dbPath, const QList<ZrFileInfo>& downs,
                  const QString& upFolder, const QString& target, const QStringList& writers)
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
    std::unique_ptr<Writer> onGui;
    if (writers.contains(QLatin1String("gui")))
        onGui = std::make_unique<Writer>(dbPath);
    QEventLoop loop;
    bool stopped = false;
    QObject::connect(&down, &QVDownloadManager::rStop, &loop, [&] {
        stopped = true;
        loop.quit();
    });
    QTimer::singleShot(20 * 60 * 1000, &loop, &QEventLoop::quit);
    QElapsedTimer t;
    t.start();
    up.addUpFiles(ZrFolderInfo(), {QUrl::fromLocalFile(upFolder)}, true);
    down.addDownFiles(1, target, downs);
    loop.exec();
    out.seconds = stopped ? t.nsecsElapsed() / 1e9 : -1;
    std::vector<double> waits[4];
    Writer* const each[3] = {onDown, onUp, onGui.get()};
    for (Writer* w : each)
        out.refused += w ? w->refused() : 0;
    if (onDown)
        onThreadOf(&down, [&] { waits[0] = onDown->waits(); delete onDown; });
    if (onUp)
        onThreadOf(&up, [&] { waits[1] = onUp->waits(); delete onUp; });
    if (onGui)
        waits[2] = onGui->waits();
    onGui.reset();
    for (int i = 0; i < 3; ++i)
        waits[3].insert(waits[3].end(), waits[i].begin(), waits[i].end());
    for (int i = 0; i < 4; ++i) {
        out.longest[i] = waits[i].empty() ? 0 : *std::max_element(waits[i].begin(), waits[i].end());
        out.p99[i] = percentile(waits[i], 0.99);
    }
    out.writes = waits[3].size();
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

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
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
    std::vector<double> longest[4], p99[4];
    const char* const names[4] = {"download thread", "upload thread", "GUI thread", "all"};
    for (int r = 0; r < runs; ++r) {
        const QString upFolder = work.filePath(QString("up%1").arg(r));
        const QString target = work.filePath(QString("down%1").arg(r));
        QDir().mkpath(target);
        if (!writeUploads(upFolder)) {
            std::fprintf(stderr, "cannot write the files to upload\n");
            return 1;
        }
        const RunFigures f = oneRun(session, env.dbPath(), {folder}, upFolder, target, writers);
        if (f.seconds <= 0) {
            std::fprintf(stderr, "run %d: the download queue did not stop\n", r + 1);
            return 1;
        }
        std::printf("run %d: %.1f s, %zu writes, %d refused;", r + 1, f.seconds, f.writes, f.refused);
        for (int i = 0; i < 4; ++i) {
            longest[i].push_back(f.longest[i]);
            p99[i].push_back(f.p99[i]);
            std::printf(" %s longest %.1f p99 %.1f ms;", names[i], f.longest[i], f.p99[i]);
        }
        std::printf("\n");
        std::fflush(stdout);
        QDir(target).removeRecursively();
        QDir(upFolder).removeRecursively();
    }
    std::printf("median over %d runs (%d files):", runs, files);
    for (int i = 0; i < 4; ++i)
        std::printf(" %s longest %.1f p99 %.1f ms;", names[i], median(longest[i]), median(p99[i]));
    std::printf("\n");
    return 0;
}

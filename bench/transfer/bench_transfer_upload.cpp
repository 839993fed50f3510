// The upload queue against curl on the same test device server, alternating
// run by run, with the median of each and their ratio:
//   big:   one large file (1 GiB by default) through the queue, and curl
//          sending the same bytes in the same 1 MiB chunks over one connection;
//   many:  a folder of small files (10,000 of 4 KiB by default) through the
//          queue (rows, checksums, up to three uploads at once), and curl
//          creating, sending and finishing the same files over one connection;
//   queue: the time to queue a folder of that many files (rows written).
// Built, not run by CI. The queue writes every change of a row to its
// database, in the temporary folder: TMPDIR=/dev/shm keeps disk syncs out of
// the figure, which otherwise is mostly theirs on a busy disk.
//
//   bench_transfer_upload big   [MiB, default 1024] [runs, default 3]
//   bench_transfer_upload many  [files, default 10000] [runs, default 3]
//   bench_transfer_upload queue [files, default 10000] [runs, default 3]
#include "devicesimfixture.h"
#include "queuesession.h"
#include "transferenv.h"

#include "manager/qvuploadmanager.h"
#include "types/deviceinfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr qint64 kChunk = 1024 * 1024;

// A device of the model and version that takes large files without an MD5,
// as the test server's devices report themselves.
class BenchSession : public QueueSession {
public:
    int getCurrentDeviceType() override { return 2; }
};

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Queues the paths and waits for the queue to stop (or, with untilQueued, for
// the rows to be written); the seconds it took, or -1.
double throughQueue(QueueSession& session, const QString& path, bool untilQueued = false)
{
    QVUploadManager queue;
    queue.init(&session);
    QEventLoop loop;
    bool done = false;
    QObject::connect(&queue, &QVUploadManager::rStop, &loop, [&] {
        if (!queue.isRun()) {
            done = !untilQueued;
            loop.quit();
        }
    });
    QObject::connect(&queue, &QVUploadManager::rAddUpFiles, &loop, [&](bool ok) {
        if (untilQueued) {
            done = ok;
            loop.quit();
        }
    });
    QTimer::singleShot(30 * 60 * 1000, &loop, &QEventLoop::quit);
    QElapsedTimer t;
    t.start();
    queue.addUpFiles(ZrFolderInfo(), {QUrl::fromLocalFile(path)}, true);
    loop.exec();
    const double seconds = done ? t.nsecsElapsed() / 1e9 : -1;
    if (untilQueued) {
        QEventLoop stopLoop;
        QObject::connect(&queue, &QVUploadManager::rStop, &stopLoop, &QEventLoop::quit);
        queue.allDelete();
        stopLoop.exec();
    }
    return seconds;
}

// Empties the device folder and lets the disk settle, outside the timing.
void clearDevice(DeviceSimFixture& sim)
{
    QDir root(sim.deviceRoot(0));
    for (const QString& e : root.entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        if (!QDir(root.filePath(e)).removeRecursively())
            QFile::remove(root.filePath(e));
    }
    ::sync();
}

bool runCurl(const QStringList& args)
{
    return QProcess::execute("curl", args) == 0;
}

QString taskIdIn(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QJsonDocument::fromJson(f.readAll()).object().value("data").toObject().value("taskId").toString();
}

// curl's half: every file created (one connection), then its bytes in chunks
// and its finish (one more connection). The seconds it took, or -1.
double throughCurl(DeviceSimFixture& sim, const QString& token, const QList<QStringList>& pieces,
                   const QList<qint64>& sizes, const QString& work, int run)
{
    const QString device = sim.deviceUrl(0);
    // No "Expect: 100-continue" round trip before each chunk: the library sends none.
    const QString head = "header = \"X-Zr-Device-Token: " + token + "\"\nheader = \"Expect:\"\n";
    QElapsedTimer t;
    t.start();
    {
        QFile cfg(work + "/create.cfg");
        cfg.open(QIODevice::WriteOnly);
        QTextStream s(&cfg);
        s << "silent\nfail\n";
        for (int i = 0; i < pieces.size(); ++i) {
            if (i)
                s << "next\n";
            s << head << "header = \"Content-Type: application/json\"\nurl = \"" << device
              << "/netsdk/upload/create\"\ndata = \"{\\\"fileName\\\":\\\"c" << run << "_" << i
              << ".bin\\\",\\\"fileSize\\\":" << sizes[i] << ",\\\"dirId\\\":0}\"\noutput = \"" << work << "/c" << i
              << ".json\"\n";
        }
    }
    if (!runCurl({"-K", work + "/create.cfg"}))
        return -1;
    QFile cfg(work + "/send.cfg");
    cfg.open(QIODevice::WriteOnly);
    QTextStream s(&cfg);
    s << "silent\nfail\n";
    bool first = true;
    for (int i = 0; i < pieces.size(); ++i) {
        const QString task = taskIdIn(work + QString("/c%1.json").arg(i));
        if (task.isEmpty())
            return -1;
        for (int p = 0; p < pieces[i].size(); ++p) {
            s << (first ? "" : "next\n") << head << "url = \"" << device << "/netsdk/upload/chunk?taskId=" << task
              << "&offset=" << p * kChunk << "\"\nupload-file = \"" << pieces[i][p] << "\"\noutput = \"/dev/null\"\n";
            first = false;
        }
        s << "next\n" << head << "header = \"Content-Type: application/json\"\nurl = \"" << device
          << "/netsdk/upload/finish\"\ndata = \"{\\\"taskId\\\":\\\"" << task << "\\\"}\"\noutput = \"/dev/null\"\n";
    }
    cfg.close();
    if (!runCurl({"-K", work + "/send.cfg"}))
        return -1;
    return t.nsecsElapsed() / 1e9;
}

bool sparseFile(const QString& path, qint64 size)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.resize(size);
}

bool writeFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString mode = argc > 1 ? argv[1] : "big";
    const bool big = mode == "big";
    const qint64 amount = argc > 2 ? QByteArray(argv[2]).toLongLong() : (big ? 1024 : 10000);
    const int runs = argc > 3 ? QByteArray(argv[3]).toInt() : 3;

    TransferEnv env(2000);
    DeviceSimFixture sim;
    if (!env.isValid() || !sim.start()) {
        std::fprintf(stderr, "server: %s\n", qPrintable(sim.errorString()));
        return 1;
    }
    BenchSession session;
    if (!session.connect(sim)) {
        std::fprintf(stderr, "cannot connect to the device\n");
        return 1;
    }
    session.getCurDeviceInfo().appCode = "4061";
    const QString token = sim.issueToken(0);

    // The local side, and curl's chunks of it (sparse pieces: zeros, like the
    // sparse big file; the small files are their own single chunk).
    QTemporaryDir out;
    const QString source = out.filePath(big ? "big.bin" : "small");
    QList<QStringList> pieces;
    QList<qint64> sizes;
    if (big) {
        const qint64 bytes = amount * kChunk;
        QStringList list;
        QDir().mkpath(out.filePath("pieces"));
        for (qint64 p = 0; p < amount; ++p) {
            list << out.filePath(QString("pieces/%1").arg(p));
            sparseFile(list.last(), kChunk);
        }
        if (!sparseFile(source, bytes))
            return 1;
        pieces << list;
        sizes << bytes;
    } else {
        QDir().mkpath(source);
        for (qint64 i = 0; i < amount; ++i) {
            const QString path = QString("%1/f%2.bin").arg(source).arg(i, 5, 10, QLatin1Char('0'));
            if (!writeFile(path, TransferEnv::pattern(4096, int(i))))
                return 1;
            pieces << QStringList{path};
            sizes << 4096;
        }
    }

    std::vector<double> queueRates, curlRates, queueTimes;
    const double unit = big ? double(kChunk) : 1.0;
    const double work = big ? double(amount * kChunk) : double(amount);
    for (int i = 0; i <= runs; ++i) {
        clearDevice(sim);
        if (mode == "queue") {
            const double q = throughQueue(session, source, true);
            if (q <= 0)
                return 1;
            if (i)
                queueTimes.push_back(q);
            std::printf("%s %d: queued in %.3f s\n", i ? "run" : "warm-up", i, q);
            continue;
        }
        // The order alternates too, so that neither side always runs right
        // after the other's files were removed.
        double q = 0;
        double c = 0;
        if (i % 2) {
            q = throughQueue(session, source);
            clearDevice(sim);
            c = throughCurl(sim, token, pieces, sizes, out.path(), i);
        } else {
            c = throughCurl(sim, token, pieces, sizes, out.path(), i);
            clearDevice(sim);
            q = throughQueue(session, source);
        }
        if (q <= 0 || c <= 0) {
            std::fprintf(stderr, "a run failed: queue %.2f s, curl %.2f s\n", q, c);
            return 1;
        }
        if (i) {
            queueRates.push_back(work / q / unit);
            curlRates.push_back(work / c / unit);
        }
        std::printf("%s %d: queue %.1f, curl %.1f %s\n", i ? "run" : "warm-up", i, work / q / unit, work / c / unit,
                    big ? "MiB/s" : "files/s");
        std::fflush(stdout);
    }
    if (mode == "queue") {
        std::printf("median over %d runs: %lld files queued in %.3f s\n", runs, static_cast<long long>(amount),
                    median(queueTimes));
        return 0;
    }
    const double qm = median(queueRates);
    const double cm = median(curlRates);
    std::printf("median over %d runs (%s %lld): queue %.1f, curl %.1f %s, ratio %.2f\n", runs, qPrintable(mode),
                static_cast<long long>(amount), qm, cm, big ? "MiB/s" : "files/s", qm / cm);
    return 0;
}

// The upload queue against curl on the same test device server, alternating
// run by run, with the median of each and their ratios:
//   big:   one large file (1 GiB by default) through the queue, and curl
//          sending the same bytes in the same 1 MiB chunks over one connection;
//   many:  a folder of small files (10,000 of 4 KiB by default) through the
//          queue (rows, checksums, up to three uploads at once), and curl
//          creating, sending and finishing the same files over one connection
//          and over as many at once as the queue runs uploads (three on the
//          LAN), the like-for-like reference;
//   queue: the time to queue a folder of that many files (rows written).
// curl sends the client's own headers (taken from the queue's warm-up run),
// and computes inside its timing what the client computes: each file's MD5
// where the client sends one, and every request's signature; the server checks
// every signature. Built, not run by CI. The queue writes every change of a
// row to its database, in the temporary folder: TMPDIR=/dev/shm keeps disk
// syncs out of the figure, which otherwise is mostly theirs on a busy disk.
//
//   bench_transfer_upload big   [MiB, default 1024] [runs, default 3]
//   bench_transfer_upload many  [files, default 10000] [runs, default 3]
//   bench_transfer_upload queue [files, default 10000] [runs, default 3]
#include "curlreplay.h"
#include "devicesimfixture.h"
#include "queuesession.h"
#include "transferenv.h"

#include "manager/failurereason.h"
#include "manager/qvuploadmanager.h"
#include "manager/qvuploadtask.h"
#include "types/deviceinfo.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTimer>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr qint64 kChunk = 1024 * 1024;

// A device of the model and version that takes files above the MD5 size
// limit without an MD5, as the test server's devices report themselves.
class BenchSession : public QueueSession {
public:
    int getCurrentDeviceType() override { return 2; }
};

// Queues the paths and waits for the queue to stop (or, with untilQueued, for
// the rows to be written); the seconds it took, or -1 (said why when a row
// failed).
double throughQueue(QueueSession& session, const QString& path, bool untilQueued = false)
{
    QVUploadManager queue;
    queue.init(&session);
    QEventLoop loop;
    bool done = false;
    int failed = 0;
    QObject::connect(&queue, &QVUploadManager::rUploadError, &loop, [&](const UploadFileInfo& row) {
        if (failed++ == 0)
            std::fprintf(stderr, "the queue failed a row: %s: %s\n", qPrintable(row.fileName),
                         qPrintable(FailureReason::shown(row.msg)));
    });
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
    const double seconds = done && failed == 0 ? t.nsecsElapsed() / 1e9 : -1;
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
    // QDir::removeRecursively() on a file's path finds no folder and reports
    // success, leaving the file: files are removed as files.
    const QDir root(sim.deviceRoot(0));
    for (const QFileInfo& e : root.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        if (e.isDir() && !e.isSymLink())
            QDir(e.filePath()).removeRecursively();
        else
            QFile::remove(e.filePath());
    }
    ::sync();
}

QString taskIdIn(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QJsonDocument::fromJson(f.readAll()).object().value("data").toObject().value("taskId").toString();
}

// The headers the client sent with its create, chunk and finish requests.
struct ClientHeaders {
    QList<QPair<QByteArray, QByteArray>> create, chunk, finish;
    bool isValid() const { return !create.isEmpty() && !chunk.isEmpty() && !finish.isEmpty(); }
};

// curl's half: every file created, then its bytes in chunks and its finish,
// each request with the client's headers and signed here; the MD5 of a file
// computed where the client computes one. The seconds it took, or -1.
double throughCurl(DeviceSimFixture& sim, const ClientHeaders& headers, const QList<QStringList>& pieces,
                   const QList<qint64>& sizes, const QString& work, int run, bool withMd5, int connections)
{
    const QString device = sim.deviceUrl(0);
    QElapsedTimer t;
    t.start();
    QList<CurlRequest> creates;
    for (int i = 0; i < pieces.size(); ++i) {
        QJsonObject body{{"taskId", ""}, {"fileName", QString("c%1_%2.bin").arg(run).arg(i)},
                         {"fileSize", sizes[i]}, {"dirId", 0}};
        if (withMd5) {
            // The whole file's, read through its pieces in order.
            QCryptographicHash md5(QCryptographicHash::Md5);
            for (const QString& piece : pieces[i]) {
                QFile f(piece);
                if (!f.open(QIODevice::ReadOnly) || !md5.addData(&f))
                    return -1;
            }
            body.insert("fileMd5", QString::fromLatin1(md5.result().toHex()));
        }
        CurlRequest r;
        r.method = "POST";
        r.url = device + "/netsdk/upload/create";
        r.headers = headers.create;
        r.body = QJsonDocument(body).toJson(QJsonDocument::Compact);
        r.output = QString("%1/c%2.json").arg(work).arg(i);
        creates.append(r);
    }
    if (!writeCurlConfig(work + "/create.cfg", creates) || !runCurl(work + "/create.cfg", connections))
        return -1;
    QList<CurlRequest> chunks, finishes;
    for (int i = 0; i < pieces.size(); ++i) {
        const QString task = taskIdIn(work + QString("/c%1.json").arg(i));
        if (task.isEmpty())
            return -1;
        for (int p = 0; p < pieces[i].size(); ++p) {
            CurlRequest r;
            r.method = "PUT";
            r.url = QString("%1/netsdk/upload/chunk?taskId=%2&offset=%3").arg(device, task).arg(p * kChunk);
            r.headers = headers.chunk;
            r.uploadFile = pieces[i][p];
            chunks.append(r);
        }
        CurlRequest r;
        r.method = "POST";
        r.url = device + "/netsdk/upload/finish";
        r.headers = headers.finish;
        r.body = QJsonDocument(QJsonObject{{"taskId", task}}).toJson(QJsonDocument::Compact);
        finishes.append(r);
        if (connections == 1)
            chunks.append(r);   // one after another, as the client sends them
    }
    if (connections == 1)
        return writeCurlConfig(work + "/send.cfg", chunks) && runCurl(work + "/send.cfg", 1) ? t.nsecsElapsed() / 1e9
                                                                                              : -1;
    // Side by side, a file's finish must not overtake its chunks.
    if (!writeCurlConfig(work + "/send.cfg", chunks) || !runCurl(work + "/send.cfg", connections) ||
        !writeCurlConfig(work + "/finish.cfg", finishes) || !runCurl(work + "/finish.cfg", connections))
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
    if (!session.connect(sim) || !sim.setAppKey(DeviceSession::kAppId, DeviceSession::kAppKey)) {
        std::fprintf(stderr, "cannot connect to the device\n");
        return 1;
    }
    session.deviceInfo().appCode = "4061";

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

    // curl computes the MD5 where the queue does: every small file, and a large
    // one up to the size from which the device takes it without one.
    bool isNumber = false;
    const int appCode = session.getCurDeviceInfo().appCode.toInt(&isNumber);
    const bool withMd5 = QVUploadTask::needsMd5(sizes.first(), session.getCurrentDeviceType(), isNumber ? appCode : 0,
                                                session.isPCDevice());
    // The queue runs this many uploads side by side on the LAN: curl's
    // like-for-like side runs as many transfers at once.
    const int kAtOnce = QVUploadManager::kLanUploadsAtOnce;
    std::vector<double> queueRates, curlRates, curlNRates, queueTimes;
    const double unit = big ? double(kChunk) : 1.0;
    const double work = big ? double(amount * kChunk) : double(amount);
    const QPair<qint64, qint64> whole{big ? 1 : amount, big ? amount * kChunk : amount * 4096};
    ClientHeaders headers;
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
        if (i == 0) {
            // Warms up, and shows curl the client's headers.
            sim.clearRequests();
            const double q = throughQueue(session, source);
            const QPair<qint64, qint64> left = filesUnder(sim.deviceRoot(0));
            headers.create = clientHeaders(sim, "/netsdk/upload/create");
            headers.chunk = clientHeaders(sim, "/netsdk/upload/chunk");
            headers.finish = clientHeaders(sim, "/netsdk/upload/finish");
            sim.clearRequests();
            // A failed upload is no figure: the benchmark ends here.
            if (q <= 0 || left != whole || !headers.isValid()) {
                std::fprintf(stderr, "the warm-up run failed: %.2f s, %lld of %lld files, %lld of %lld bytes\n", q,
                             left.first, whole.first, left.second, whole.second);
                return 1;
            }
            std::printf("warm-up: queue %.1f %s\n", work / q / unit, big ? "MiB/s" : "files/s");
            continue;
        }
        const std::vector<double> t = inTurn(
            i,
            {[&] { return throughQueue(session, source); },
             [&] { return throughCurl(sim, headers, pieces, sizes, out.path(), i, withMd5, 1); },
             big ? std::function<double()>() : std::function<double()>([&] {
                 return throughCurl(sim, headers, pieces, sizes, out.path(), i, withMd5, kAtOnce);
             })},
            sim.deviceRoot(0), whole, [&] { clearDevice(sim); });
        const double q = t[0], c = t[1], c4 = t[2];
        sim.clearRequests();
        if (q <= 0 || c <= 0 || (!big && c4 <= 0)) {
            std::fprintf(stderr, "a run failed: queue %.2f s, curl %.2f s, curl x%d %.2f s\n", q, c, kAtOnce, c4);
            return 1;
        }
        queueRates.push_back(work / q / unit);
        curlRates.push_back(work / c / unit);
        if (!big)
            curlNRates.push_back(work / c4 / unit);
        std::printf("run %d: queue %.1f, curl %.1f, curl x%d %.1f %s\n", i, queueRates.back(), curlRates.back(),
                    kAtOnce, big ? 0.0 : curlNRates.back(), big ? "MiB/s" : "files/s");
        std::fflush(stdout);
    }
    if (mode == "queue") {
        std::printf("median over %d runs: %lld files queued in %.3f s\n", runs, static_cast<long long>(amount),
                    medianOf(queueTimes));
        return 0;
    }
    const double qm = medianOf(queueRates);
    const double cm = medianOf(curlRates);
    std::printf("median over %d runs (%s %lld): queue %.1f, curl %.1f %s, ratio %.2f", runs, qPrintable(mode),
                static_cast<long long>(amount), qm, cm, big ? "MiB/s" : "files/s", qm / cm);
    if (!big)
        std::printf("; curl x%d (as many at once as the queue) %.1f, ratio %.2f", kAtOnce, medianOf(curlNRates),
                    qm / medianOf(curlNRates));
    std::printf("\n");
    return 0;
}

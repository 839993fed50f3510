// The download queue against curl on the same test device server, alternating
// run by run, with the median of each and their ratios:
//   big:  one large file (1 GiB by default) through the queue, and curl
//         fetching the same file;
//   many: a folder of small files (10,000 of 4 KiB by default) through the
//         queue (listing, rows, downloads), and curl replaying the requests the
//         queue sent (the listing pages, then every file), over one connection
//         and over four.
// curl sends the client's own headers, and signs each request inside its
// timing as the library does; the server checks every signature. Each side's
// CPU time (this process for the queue, the curl processes for curl) is
// printed per file (many) or per GiB (big). Built, not run by CI.
//
//   bench_transfer_download big  [MiB, default 1024] [runs, default 3]
//   bench_transfer_download many [files, default 10000] [runs, default 3]
#include "../cpuspan.h"
#include "curlreplay.h"
#include "devicesimfixture.h"
#include "queuesession.h"
#include "transferenv.h"

#include "manager/failurereason.h"
#include "manager/qvdownloadmanager.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Queues the entries into folder and waits until the queue stops; the seconds
// it took, or -1 (said why) when it did not stop or a row failed.
double throughQueue(QueueSession& session, const QList<ZrFileInfo>& entries, const QString& folder)
{
    QVDownloadManager queue;
    queue.init(&session);
    QEventLoop loop;
    bool stopped = false;
    int failed = 0;
    QString why;
    QObject::connect(&queue, &QVDownloadManager::rStop, &loop, [&] {
        stopped = true;
        loop.quit();
    });
    QObject::connect(&queue, &QVDownloadManager::rDownloadError, &loop, [&](const DownFileInfo& row) {
        if (failed++ == 0)
            why = row.fileName + ": " + FailureReason::shown(row.msg);
    });
    QTimer::singleShot(30 * 60 * 1000, &loop, &QEventLoop::quit);
    QElapsedTimer t;
    t.start();
    queue.addDownFiles(1, folder, entries);
    loop.exec();
    if (failed > 0)
        std::fprintf(stderr, "the queue failed %d rows, the first: %s\n", failed, qPrintable(why));
    if (!stopped)
        std::fprintf(stderr, "the queue did not stop\n");
    return stopped && failed == 0 ? t.nsecsElapsed() / 1e9 : -1;
}

// Removes what a run wrote and lets the disk settle, outside the timing.
void clear(const QString& folder)
{
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    ::sync();
}

// curl's half: the client's requests, signed inside the timing; the seconds
// it took, or -1.
double throughCurl(QList<CurlRequest> requests, const QString& work, const QString& curlDir, int connections)
{
    QElapsedTimer t;
    t.start();
    int n = 0;
    for (CurlRequest& r : requests) {
        if (r.method == "GET")
            r.output = QString("%1/%2.bin").arg(curlDir).arg(n++);
    }
    const QString config = work + "/curl.cfg";
    if (!writeCurlConfig(config, requests) || !runCurl(config, connections))
        return -1;
    return t.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString mode = argc > 1 ? argv[1] : "big";
    const bool many = mode == "many";
    const qint64 amount = argc > 2 ? QByteArray(argv[2]).toLongLong() : (many ? 10000 : 1024);
    const int runs = argc > 3 ? QByteArray(argv[3]).toInt() : 3;

    TransferEnv env(2000);
    DeviceSimFixture sim;
    if (!env.isValid() || !sim.start()) {
        std::fprintf(stderr, "server: %s\n", qPrintable(sim.errorString()));
        return 1;
    }
    QueueSession session;
    if (!session.connect(sim) || !sim.setAppKey(DeviceSession::kAppId, DeviceSession::kAppKey)) {
        std::fprintf(stderr, "cannot connect to the device\n");
        return 1;
    }

    QList<ZrFileInfo> entries;
    qint64 bytes = 0;
    if (many) {
        for (qint64 i = 0; i < amount; ++i) {
            const QString rel = QString("bench/small/f%1.bin").arg(i, 5, 10, QLatin1Char('0'));
            sim.writeDeviceFile(0, rel, TransferEnv::pattern(4096, int(i)));
        }
        ZrFileInfo folder;
        folder.id = sim.fileId(0, "bench/small");
        folder.name = "small";
        folder.isFile = false;
        entries << folder;
        bytes = amount * 4096;
    } else {
        // A sparse file: the server reads zeros from it without disk traffic.
        bytes = amount * 1024 * 1024;
        sim.writeDeviceFile(0, "bench/big.bin", QByteArray());
        QFile f(sim.deviceRoot(0) + "/bench/big.bin");
        if (!f.open(QIODevice::ReadWrite) || !f.resize(bytes)) {
            std::fprintf(stderr, "cannot size the file\n");
            return 1;
        }
        ZrFileInfo file;
        file.id = sim.fileId(0, "bench/big.bin");
        file.name = "big.bin";
        file.isFile = true;
        file.fileLen = bytes;
        entries << file;
    }

    QTemporaryDir out;
    // Run 0 warms up the server, the page cache and the connections, and
    // records the requests curl replays; it is not counted.
    QList<CurlRequest> requests;
    std::vector<double> queueRates, curlRates, curl4Rates, queueCpu, curlCpu;
    const double unit = many ? 1.0 : 1024.0 * 1024.0;
    const double work = many ? double(amount) : double(bytes);
    // CPU per file in ms (many), per GiB in seconds (big).
    const double cpuUnit = many ? double(amount) / 1000.0 : double(bytes) / (1024.0 * 1024.0 * 1024.0);
    const char* const cpuName = many ? "ms/file" : "s/GiB";
    // What a run leaves under its folder: every file whole.
    const QPair<qint64, qint64> whole{many ? amount : 1, bytes};
    for (int i = 0; i <= runs; ++i) {
        const QString target = out.filePath(QString("run%1").arg(i));
        clear(target);
        if (i == 0) {
            sim.clearRequests();
            const double q = throughQueue(session, entries, target);
            const QPair<qint64, qint64> left = filesUnder(target);
            requests = recordedRequests(sim, {"/device/directTransfer.json", "/netsdk/file"});
            sim.clearRequests();
            clear(target);
            // A failed folder or file is no figure: the benchmark ends here.
            if (q <= 0 || left != whole || requests.isEmpty()) {
                std::fprintf(stderr, "the warm-up run failed: %.2f s, %lld of %lld files, %lld of %lld bytes\n", q,
                             left.first, whole.first, left.second, whole.second);
                return 1;
            }
            std::printf("warm-up: queue %.1f %s, %d requests to replay\n", work / q / unit,
                        many ? "files/s" : "MiB/s", requests.size());
            continue;
        }
        // Each side writes into the same folder, emptied after each.
        double qCpu = 0, cCpu = 0;
        const auto timed = [](double& cpu, const std::function<double()>& side) {
            const CpuSpan span;
            const double seconds = side();
            cpu = span.seconds();
            return seconds;
        };
        const std::vector<double> t = inTurn(
            i,
            {[&] { return timed(qCpu, [&] { return throughQueue(session, entries, target); }); },
             [&] { return timed(cCpu, [&] { return throughCurl(requests, out.path(), target, 1); }); },
             many ? std::function<double()>([&] { return throughCurl(requests, out.path(), target, 4); })
                  : std::function<double()>()},
            target, whole, [&] { clear(target); });
        const double q = t[0], c = t[1], c4 = t[2];
        sim.clearRequests();
        if (q <= 0 || c <= 0 || (many && c4 <= 0)) {
            std::fprintf(stderr, "a run failed: queue %.2f s, curl %.2f s, curl x4 %.2f s\n", q, c, c4);
            return 1;
        }
        queueRates.push_back(work / q / unit);
        curlRates.push_back(work / c / unit);
        queueCpu.push_back(qCpu / cpuUnit);
        curlCpu.push_back(cCpu / cpuUnit);
        if (many)
            curl4Rates.push_back(work / c4 / unit);
        std::printf("run %d: queue %.1f, curl %.1f, curl x4 %.1f %s; CPU queue %.3f, curl %.3f %s\n", i,
                    queueRates.back(), curlRates.back(), many ? curl4Rates.back() : 0.0, many ? "files/s" : "MiB/s",
                    queueCpu.back(), curlCpu.back(), cpuName);
        std::fflush(stdout);
    }
    const double qm = medianOf(queueRates);
    const double cm = medianOf(curlRates);
    std::printf("median over %d runs (%s %lld): queue %.1f, curl %.1f %s, ratio %.2f", runs, qPrintable(mode),
                static_cast<long long>(amount), qm, cm, many ? "files/s" : "MiB/s", qm / cm);
    if (many)
        std::printf("; curl x4 %.1f, ratio %.2f", medianOf(curl4Rates), qm / medianOf(curl4Rates));
    std::printf("; CPU queue %.3f, curl %.3f %s\n", medianOf(queueCpu), medianOf(curlCpu), cpuName);
    return 0;
}

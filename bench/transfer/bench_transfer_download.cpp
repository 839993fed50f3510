// The download queue against curl on the same test device server, alternating
// run by run, with the median of each and their ratio:
//   big:  one large file (1 GiB by default) through the queue, and curl
//         fetching the same file;
//   many: a folder of small files (10,000 of 4 KiB by default) through the
//         queue (listing, rows, one download at a time), and curl fetching the
//         same files over one connection.
// Built, not run by CI.
//
//   bench_transfer_download big  [MiB, default 1024] [runs, default 3]
//   bench_transfer_download many [files, default 10000] [runs, default 3]
#include "devicesimfixture.h"
#include "queuesession.h"
#include "transferenv.h"

#include "manager/qvdownloadmanager.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Queues the entries into folder and waits until the queue stops; the seconds
// it took, or -1.
double throughQueue(QueueSession& session, const QList<ZrFileInfo>& entries, const QString& folder)
{
    QVDownloadManager queue;
    queue.init(&session);
    QEventLoop loop;
    bool stopped = false;
    QObject::connect(&queue, &QVDownloadManager::rStop, &loop, [&] {
        stopped = true;
        loop.quit();
    });
    QTimer::singleShot(30 * 60 * 1000, &loop, &QEventLoop::quit);
    QElapsedTimer t;
    t.start();
    queue.addDownFiles(1, folder, entries);
    loop.exec();
    return stopped ? t.nsecsElapsed() / 1e9 : -1;
}

// Removes what a run wrote and lets the disk settle, outside the timing.
void clear(const QString& folder)
{
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    ::sync();
}

double throughCurl(const QStringList& args)
{
    QElapsedTimer t;
    t.start();
    const int rc = QProcess::execute("curl", args);
    return rc == 0 ? t.nsecsElapsed() / 1e9 : -1;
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
    if (!session.connect(sim)) {
        std::fprintf(stderr, "cannot connect to the device\n");
        return 1;
    }
    const QString token = sim.issueToken(0);

    QList<ZrFileInfo> entries;
    QStringList urls;
    qint64 bytes = 0;
    if (many) {
        for (qint64 i = 0; i < amount; ++i) {
            const QString rel = QString("bench/small/f%1.bin").arg(i, 5, 10, QLatin1Char('0'));
            sim.writeDeviceFile(0, rel, TransferEnv::pattern(4096, int(i)));
            urls << QString("%1/netsdk/file?id=%2&kind=2").arg(sim.deviceUrl(0)).arg(sim.fileId(0, rel));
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
        urls << QString("%1/netsdk/file?id=%2&kind=2").arg(sim.deviceUrl(0)).arg(file.id);
    }

    // curl's half: one invocation, every file over one kept-alive connection.
    QTemporaryDir out;
    const QString config = out.filePath("curl.cfg");
    const QString curlDir = out.filePath("curl");
    {
        QFile cfg(config);
        cfg.open(QIODevice::WriteOnly);
        QTextStream s(&cfg);
        s << "silent\nfail\nheader = \"X-Zr-Device-Token: " << token << "\"\n";
        for (int i = 0; i < urls.size(); ++i)
            s << "url = \"" << urls[i] << "\"\noutput = \"" << curlDir << "/" << i << ".bin\"\n";
    }

    // Run 0 warms up the server, the page cache and the connections and is not counted.
    std::vector<double> queueRates, curlRates;
    const double unit = many ? 1.0 : 1024.0 * 1024.0;
    const double work = many ? double(amount) : double(bytes);
    for (int i = 0; i <= runs; ++i) {
        const QString target = out.filePath(QString("queue%1").arg(i));
        clear(target);
        clear(curlDir);
        // The order alternates too, so that neither side always runs right
        // after the other's files were removed.
        double q = 0;
        double c = 0;
        if (i % 2) {
            q = throughQueue(session, entries, target);
            clear(target);
            c = throughCurl({"-K", config});
        } else {
            c = throughCurl({"-K", config});
            clear(curlDir);
            q = throughQueue(session, entries, target);
        }
        clear(target);
        clear(curlDir);
        if (q <= 0 || c <= 0) {
            std::fprintf(stderr, "a run failed: queue %.2f s, curl %.2f s\n", q, c);
            return 1;
        }
        queueRates.push_back(work / q / unit);
        curlRates.push_back(work / c / unit);
        std::printf("%s %d: queue %.1f, curl %.1f %s\n", i ? "run" : "warm-up", i, queueRates.back(),
                    curlRates.back(), many ? "files/s" : "MiB/s");
        std::fflush(stdout);
        if (i == 0) {
            queueRates.clear();
            curlRates.clear();
        }
    }
    const double qm = median(queueRates);
    const double cm = median(curlRates);
    std::printf("median over %d runs (%s %lld): queue %.1f, curl %.1f %s, ratio %.2f\n", runs, qPrintable(mode),
                static_cast<long long>(amount), qm, cm, many ? "files/s" : "MiB/s", qm / cm);
    return 0;
}

// Downloads one large file from the test device server through the library
// (LAN address, file variant) and with the curl command-line tool, alternating,
// and prints the median throughput and CPU seconds per GiB (user + system: the
// library's threads in this process, the curl process) of each and their
// ratios. Both write the file to the same folder; neither checks the bytes
// beyond their count. Built, not run by CI.
//
//   bench_netsdk_download [size in MiB, default 1024] [runs, default 3] [--stress]
// --stress: on processors 0-3 beside stress-ng's four workers there.
#include "benchsession.h"
#include "transferobserver.h"

#include <netsdk/zandoril_network_sdk.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>

using namespace sdk::cores;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const StressLoad load(argc, argv);
    const qint64 mib = argc > 1 ? QByteArray(argv[1]).toLongLong() : 1024;
    const int runs = argc > 2 ? QByteArray(argv[2]).toInt() : 3;
    const qint64 size = mib * 1024 * 1024;

    DeviceSimFixture sim;
    if (!sim.start()) {
        std::fprintf(stderr, "server: %s\n", qPrintable(sim.errorString()));
        return 1;
    }
    // A sparse file: the server reads zeros from it without disk traffic.
    {
        if (!sim.writeDeviceFile(0, "bench/big.bin", QByteArray())) {
            std::fprintf(stderr, "cannot create the file\n");
            return 1;
        }
        QFile f(sim.deviceRoot(0) + "/bench/big.bin");
        if (!f.open(QIODevice::ReadWrite) || !f.resize(size)) {
            std::fprintf(stderr, "cannot size the file\n");
            return 1;
        }
    }
    const qint64 fileId = sim.fileId(0, "bench/big.bin");
    QTemporaryDir out;

    sdk::plugins::zandoril_network_sdk net;
    if (!connectBenchDevice(sim, net, "bench", "bench"))
        return 1;
    const QString token = sim.issueToken(0);
    const QString url = QString("%1/netsdk/file?id=%2&kind=2&category=0&owner=&md5=").arg(sim.deviceUrl(0)).arg(fileId);

    const auto libraryRun = [&]() -> Figure {
        const QString path = out.filePath("lib.bin");
        model::down_file_info info;
        info.file_id = fileId;
        info.save_path = path.toStdString();
        TransferObserver w;
        Figure f;
        CpuSpan cpu;
        QElapsedTimer t;
        t.start();
        zandoril::download* task = net.http_download(info, &w);
        if (!task || !task->start() || !w.waitForStatus(std::chrono::minutes(10))) {
            std::fprintf(stderr, "library download did not start or end\n");
            return f;
        }
        const double secs = t.nsecsElapsed() / 1e9;
        f.cpuSeconds = cpu.seconds();
        net.release_download(task);
        if (w.statuses.front() != zandoril::DOWNLOAD_FINISHED || QFileInfo(path).size() != size) {
            std::fprintf(stderr, "library download failed: %d\n", w.errCodes.front());
            return f;
        }
        QFile::remove(path);
        f.mibPerSecond = size / secs / (1024.0 * 1024.0);
        return f;
    };
    const auto curlRun = [&]() -> Figure {
        const QString path = out.filePath("cli.bin");
        Figure f;
        CpuSpan cpu;
        QElapsedTimer t;
        t.start();
        const int rc = QProcess::execute("curl", {"-s", "-f", "-H", "X-Zr-Device-Token: " + token, "-o", path, url});
        const double secs = t.nsecsElapsed() / 1e9;
        f.cpuSeconds = cpu.seconds();
        if (rc != 0 || QFileInfo(path).size() != size) {
            std::fprintf(stderr, "curl failed: %d\n", rc);
            return f;
        }
        QFile::remove(path);
        f.mibPerSecond = size / secs / (1024.0 * 1024.0);
        return f;
    };
    return alternate(runs, mib, {{"library", libraryRun}, {"curl", curlRun}});
}

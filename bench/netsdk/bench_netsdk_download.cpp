// Downloads one large file from the test device server through the library
// (LAN address, file variant) and with the curl command-line tool, alternating,
// and prints the median throughput and CPU seconds per GiB (user + system: the
// library's threads in this process, the curl process) of each and their
// ratios. Both write the file to the same folder; neither checks the bytes
// beyond their count. Built, not run by CI.
//
//   bench_netsdk_download [size in MiB, default 1024] [runs, default 3] [--stress] [--md5]
// --stress: on processors 0-3 beside stress-ng's four workers there.
// --md5: the file's MD5 is named, as the device names it, and each side is
// timed to its checked end: the library to its finished status with the MD5
// it gave (or, where it gives none, the file read back and hashed, as the
// client then does); curl to the end of md5sum of the file it wrote.
#include "benchsession.h"
#include "transferobserver.h"

#include <netsdk/zandoril_network_sdk.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>

using namespace sdk::cores;

namespace {

// Takes --md5 out of the arguments.
bool takeFlag(int& argc, char** argv, const char* flag)
{
    bool found = false;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (QByteArray(argv[i]) == flag)
            found = true;
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    return found;
}

std::string md5OfZeros(qint64 size)
{
    QCryptographicHash hash(QCryptographicHash::Md5);
    const QByteArray block(1024 * 1024, '\0');
    for (qint64 left = size; left > 0; left -= block.size())
        hash.addData(block.constData(), int(qMin<qint64>(left, block.size())));
    return hash.result().toHex().toStdString();
}

std::string md5OfFile(const QString& path)
{
    QFile f(path);
    QCryptographicHash hash(QCryptographicHash::Md5);
    return f.open(QIODevice::ReadOnly) && hash.addData(&f) ? hash.result().toHex().toStdString() : std::string();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const StressLoad load(argc, argv);
    const bool checked = takeFlag(argc, argv, "--md5");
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
    const std::string md5 = checked ? md5OfZeros(size) : std::string();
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
        info.file_md5 = md5;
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
        const bool finished = w.statuses.front() == zandoril::DOWNLOAD_FINISHED;
        const std::string got = !checked || !finished ? md5 : !w.digests.empty() ? w.digests.front() : md5OfFile(path);
        const double secs = t.nsecsElapsed() / 1e9;
        f.cpuSeconds = cpu.seconds();
        net.release_download(task);
        if (!finished || QFileInfo(path).size() != size || got != md5) {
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
        std::string got = md5;
        if (checked && rc == 0) {
            QProcess sum;
            sum.start("md5sum", {path});
            sum.waitForFinished(-1);
            got = sum.readAllStandardOutput().left(32).toStdString();
        }
        const double secs = t.nsecsElapsed() / 1e9;
        f.cpuSeconds = cpu.seconds();
        if (rc != 0 || QFileInfo(path).size() != size || got != md5) {
            std::fprintf(stderr, "curl failed: %d\n", rc);
            return f;
        }
        QFile::remove(path);
        f.mibPerSecond = size / secs / (1024.0 * 1024.0);
        return f;
    };
    return alternate(runs, mib, {{"library", libraryRun}, {checked ? "curl + md5sum" : "curl", curlRun}});
}

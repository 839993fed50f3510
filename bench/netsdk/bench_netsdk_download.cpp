// Downloads one large file from the test device server through the library
// (LAN address, file variant) and with the curl command-line tool, alternating,
// and prints the median throughput of each and their ratio. Built, not run by CI.
//
//   bench_netsdk_download [size in MiB, default 1024] [runs, default 3]
#include "devicesimfixture.h"
#include "transferobserver.h"

#include <netsdk/zandoril_network_sdk.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

using namespace sdk::cores;

namespace {

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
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
    zandoril::zandoril_channel_option option;
    option.app_url = sim.cloudUrl().toStdString();
    option.app_id = "bench";
    option.app_key = "bench";
    net.init(option);
    model::device_info dev;
    dev.device_id = sim.deviceId(0).toStdString();
    dev.access_id = sim.accessId().toStdString();
    dev.ip = "127.0.0.1";
    dev.port = std::to_string(sim.devicePort(0));
    protocol::response resp;
    if (!net.switch_device(dev, &resp)) {
        std::fprintf(stderr, "connect failed: %d %s\n", resp.code, resp.info.c_str());
        return 1;
    }
    const QString token = sim.issueToken(0);
    const QString url = QString("%1/netsdk/file?id=%2&kind=2&category=0&owner=&md5=").arg(sim.deviceUrl(0)).arg(fileId);

    // Run 0 warms up the server, the page cache and the connection for both
    // sides and is not counted.
    std::vector<double> lib, cli;
    for (int i = 0; i <= runs; ++i) {
        {
            const QString path = out.filePath("lib.bin");
            model::down_file_info info;
            info.file_id = fileId;
            info.save_path = path.toStdString();
            TransferObserver w;
            QElapsedTimer t;
            t.start();
            zandoril::download* task = net.http_download(info, &w);
            if (!task || !task->start()) {
                std::fprintf(stderr, "library download did not start\n");
                return 1;
            }
            if (!w.waitForStatus(std::chrono::minutes(10))) {
                std::fprintf(stderr, "library download did not end\n");
                return 1;
            }
            const double secs = t.nsecsElapsed() / 1e9;
            net.release_download(task);
            if (w.statuses.front() != zandoril::DOWNLOAD_FINISHED || QFileInfo(path).size() != size) {
                std::fprintf(stderr, "library download failed: %d\n", w.errCodes.front());
                return 1;
            }
            lib.push_back(size / secs / (1024.0 * 1024.0));
            QFile::remove(path);
        }
        {
            const QString path = out.filePath("cli.bin");
            QElapsedTimer t;
            t.start();
            const int rc = QProcess::execute("curl", {"-s", "-f", "-H", "X-Zr-Device-Token: " + token, "-o", path, url});
            const double secs = t.nsecsElapsed() / 1e9;
            if (rc != 0 || QFileInfo(path).size() != size) {
                std::fprintf(stderr, "curl failed: %d\n", rc);
                return 1;
            }
            cli.push_back(size / secs / (1024.0 * 1024.0));
            QFile::remove(path);
        }
        std::printf("%s %d: library %.1f MiB/s, curl %.1f MiB/s\n", i ? "run" : "warm-up", i, lib.back(),
                    cli.back());
        std::fflush(stdout);
        if (i == 0) {
            lib.clear();
            cli.clear();
        }
    }
    const double l = median(lib);
    const double c = median(cli);
    std::printf("median over %d runs of %lld MiB: library %.1f MiB/s, curl %.1f MiB/s, ratio %.2f\n", runs,
                static_cast<long long>(mib), l, c, l / c);
    return 0;
}

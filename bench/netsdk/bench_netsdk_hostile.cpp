// What one hostile reply costs the library: the test device server answers a
// cloud call with an envelope of the given size whose data is an array of
// zeros (two bytes a value), and the call's wall time and the growth of this
// process's peak memory are printed. Built, not run by CI.
//
//   bench_netsdk_hostile [envelope MB, default 60] [time-out s, default 60]
#include "devicesimfixture.h"

#include <netsdk/zandoril_network_sdk.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>

using namespace sdk::cores;

namespace {

// Peak resident memory of this process so far, in MiB (VmHWM).
double peakMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const qint64 mb = argc > 1 ? QByteArray(argv[1]).toLongLong() : 60;
    const int timeout = argc > 2 ? QByteArray(argv[2]).toInt() : 60;

    DeviceSimFixture sim;
    if (!sim.start()) {
        std::fprintf(stderr, "server: %s\n", qPrintable(sim.errorString()));
        return 1;
    }
    DeviceSimFixture::Fault f;
    f.command = "echo";
    f.hugeArrayBytes = mb * 1000 * 1000;
    if (!sim.scriptFault(f)) {
        std::fprintf(stderr, "fault: %s\n", qPrintable(sim.errorString()));
        return 1;
    }

    sdk::plugins::zandoril_network_sdk net;
    zandoril::zandoril_channel_option option;
    option.app_url = sim.cloudUrl().toStdString();
    option.app_id = "bench";
    option.app_key = "bench";
    net.init(option);

    const double before = peakMiB();
    protocol::response resp;
    QElapsedTimer t;
    t.start();
    const bool ok = net.http_req("{}", "echo", "", "", "/api/v2/echo", timeout, &resp);
    const double secs = t.nsecsElapsed() / 1e9;
    const double after = peakMiB();
    std::printf("envelope of %lld MB (%lld values), time-out %d s: %s, code %d, \"%s\"; %.2f s, peak memory +%.0f MiB\n",
                static_cast<long long>(mb), static_cast<long long>(mb * 1000 * 1000 / 2), timeout,
                ok ? "answered" : "not answered", resp.code, resp.info.substr(0, 60).c_str(), secs, after - before);
    return 0;
}

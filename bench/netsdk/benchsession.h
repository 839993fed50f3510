// What the network library's benchmarks share: the library connected to
// device 0 of the test device server on its LAN address, and the median.
#pragma once

#include "devicesimfixture.h"
#include "../cpuspan.h"

#include <netsdk/zandoril_network_sdk.h>

#include <QtCore/QProcess>
#include <QtCore/QStringList>

#include <sched.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

inline double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Starts the server's session: init with appId/appKey and switch_device to
// device 0. False, with the reason on standard error, when it fails.
inline bool connectBenchDevice(DeviceSimFixture& sim, sdk::plugins::zandoril_network_sdk& net,
                               const std::string& appId, const std::string& appKey)
{
    using namespace sdk::cores;
    zandoril::zandoril_channel_option option;
    option.app_url = sim.cloudUrl().toStdString();
    option.app_id = appId;
    option.app_key = appKey;
    net.init(option);
    model::device_info dev;
    dev.device_id = sim.deviceId(0).toStdString();
    dev.access_id = sim.accessId().toStdString();
    dev.ip = "127.0.0.1";
    dev.port = std::to_string(sim.devicePort(0));
    protocol::response resp;
    if (!net.switch_device(dev, &resp)) {
        std::fprintf(stderr, "connect failed: %d %s\n", resp.code, resp.info.c_str());
        return false;
    }
    return true;
}

// "--stress" among the arguments: the benchmark, the test server and curl run
// on the first four processors while stress-ng keeps four workers busy on the
// same four, for as long as this object lives (a saturated machine, where
// throughput follows CPU time per byte). Made before the server starts, which
// takes the processors of this process.
class StressLoad {
public:
    StressLoad(int& argc, char** argv)
    {
        int kept = 1;
        for (int i = 1; i < argc; ++i) {
            if (QByteArray(argv[i]) == "--stress")
                wanted_ = true;
            else
                argv[kept++] = argv[i];
        }
        argc = kept;
        if (!wanted_)
            return;
        cpu_set_t set;
        CPU_ZERO(&set);
        for (int cpu = 0; cpu < 4; ++cpu)
            CPU_SET(cpu, &set);
        if (sched_setaffinity(0, sizeof(set), &set) != 0)
            std::fprintf(stderr, "cannot keep to processors 0-3\n");
        stress_.start("stress-ng", {"--cpu", "4", "--taskset", "0-3", "--timeout", "3600s", "--quiet"});
        if (!stress_.waitForStarted(10000))
            std::fprintf(stderr, "stress-ng did not start: %s\n", qPrintable(stress_.errorString()));
        else
            std::printf("under load: stress-ng --cpu 4 on processors 0-3, this benchmark on the same\n");
    }
    ~StressLoad()
    {
        if (stress_.state() != QProcess::NotRunning) {
            stress_.terminate();
            if (!stress_.waitForFinished(10000))
                stress_.kill();
            stress_.waitForFinished(10000);
        }
    }
    StressLoad(const StressLoad&) = delete;
    StressLoad& operator=(const StressLoad&) = delete;

private:
    bool wanted_ = false;
    QProcess stress_;
};

// One side's run: its throughput in MiB/s (negative when it failed) and the
// CPU seconds it used.
struct Figure {
    double mibPerSecond = -1;
    double cpuSeconds = 0;
};

// A side of the comparison: its name and one run of it. The first side is the
// library, every other a reference it is compared with.
struct Side {
    const char* name;
    std::function<Figure()> run;
};

// Runs the sides in turn, runs + 1 times (the first warms up the server, the
// page cache and the connections and is not counted); which side starts
// rotates from run to run, so that none always runs on a page cache and a
// machine load another left. Prints each run, then the medians of throughput
// and of CPU seconds per GiB, and the library's ratios to each reference
// (throughput library / reference, CPU per GiB reference / library: above 1
// means the library is faster, or spends less CPU per byte). 0, or 1 when a
// run failed.
inline int alternate(int runs, long long mib, const std::vector<Side>& sides)
{
    const size_t n = sides.size();
    std::vector<std::vector<double>> rate(n), cpu(n);
    const double gib = double(mib) / 1024.0;
    for (int i = 0; i <= runs; ++i) {
        std::vector<Figure> got(n);
        for (size_t k = 0; k < n; ++k) {
            const size_t at = (k + size_t(i)) % n;
            got[at] = sides[at].run();
            if (got[at].mibPerSecond < 0) {
                std::fprintf(stderr, "%s failed\n", sides[at].name);
                return 1;
            }
        }
        std::printf("%s %d:", i ? "run" : "warm-up", i);
        for (size_t k = 0; k < n; ++k) {
            std::printf("%s %s %.1f MiB/s %.2f CPU s/GiB", k ? "," : "", sides[k].name, got[k].mibPerSecond,
                        got[k].cpuSeconds / gib);
            if (i) {
                rate[k].push_back(got[k].mibPerSecond);
                cpu[k].push_back(got[k].cpuSeconds / gib);
            }
        }
        std::printf("\n");
        std::fflush(stdout);
    }
    if (runs < 1)
        return 0;   // the warm-up alone (a profile's run): no median to take
    std::printf("median over %d runs of %lld MiB:", runs, mib);
    for (size_t k = 0; k < n; ++k)
        std::printf("%s %s %.1f MiB/s %.2f CPU s/GiB", k ? "," : "", sides[k].name, median(rate[k]), median(cpu[k]));
    std::printf("\n");
    for (size_t k = 1; k < n; ++k)
        std::printf("library / %s: throughput %.2f, CPU per GiB %.2f (%s / library)\n", sides[k].name,
                    median(rate[0]) / median(rate[k]), median(cpu[k]) / median(cpu[0]), sides[k].name);
    return 0;
}

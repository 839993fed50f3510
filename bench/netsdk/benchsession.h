// What the network library's benchmarks share: the library connected to
// device 0 of the test device server on its LAN address, and the median.
#pragma once

#include "devicesimfixture.h"

#include <netsdk/zandoril_network_sdk.h>

#include <algorithm>
#include <cstdio>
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

// Runs library and reference in turn, runs + 1 times (the first warms up the
// server, the page cache and the connections and is not counted), and prints
// each pair and the ratio of the medians. Each side returns its throughput in
// MiB/s, or a negative value when it failed. 0, or 1 when a run failed.
template <typename Library, typename Reference>
int alternate(int runs, long long mib, Library library, Reference reference)
{
    std::vector<double> lib, ref;
    for (int i = 0; i <= runs; ++i) {
        // Which side goes first alternates too: neither always runs on a
        // page cache and a machine load the other left.
        if (i % 2) {
            ref.push_back(reference());
            lib.push_back(ref.back() < 0 ? -1 : library());
        } else {
            lib.push_back(library());
            ref.push_back(lib.back() < 0 ? -1 : reference());
        }
        if (lib.back() < 0 || ref.back() < 0)
            return 1;
        std::printf("%s %d: library %.1f MiB/s, curl %.1f MiB/s\n", i ? "run" : "warm-up", i, lib.back(), ref.back());
        std::fflush(stdout);
        if (i == 0) {
            lib.clear();
            ref.clear();
        }
    }
    const double l = median(lib);
    const double c = median(ref);
    std::printf("median over %d runs of %lld MiB: library %.1f MiB/s, curl %.1f MiB/s, ratio %.2f\n", runs, mib, l,
                c, l / c);
    return 0;
}

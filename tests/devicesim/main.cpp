// zr-devicesim: the test device server. One process plays the cloud service and
// N devices on 127.0.0.1; see registry.h for adding handlers.
//
//   zr-devicesim --root <dir> [--devices N] [--port 0] [--ready-file <path>]
//                [--sample] [--device-root <k>=<dir>] [--poll-hold-ms <ms>]
#include "handlers.h"
#include "sampledata.h"
#include "sampledata_cmds.h"
#include "sampledata_media.h"
#include "simaccounts.h"
#include "simserver.h"
#include "tlscert.h"
#include "udpresponder.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <thread>

namespace {

// Defaults stand for every option left out; only root has none, and parseArgs refuses a command
// line that leaves it empty.
struct Args {
    std::string root;
    int devices = 1;
    int port = 0;
    std::string readyFile;
    bool sample = false;
    int pollHoldMs = 25000;
    // Keyed by the zero-based device index, so key 0 is the folder of "Device 1"; a key at or
    // above the device count is never looked up.
    std::map<int, std::string> deviceRoots;
};

void usage()
{
    std::cerr << "usage: zr-devicesim --root <dir> [--devices N] [--port P] [--ready-file <path>] [--sample]\n"
                 "                    [--device-root <k>=<dir>] [--poll-hold-ms <ms>]\n";
}

// Parses a whole decimal number from 0 to 65535 and leaves out untouched on failure. Ports,
// counts, indexes and the poll hold share this limit, so a hold of 70000 ms is refused. A number
// too big for long is refused too, as strtol then returns the largest or smallest long.
bool toInt(const char* s, int& out)
{
    char* end = nullptr;
    const long n = std::strtol(s, &end, 10);
    if (!end || *end != '\0' || n < 0 || n > 65535)
        return false;
    out = int(n);
    return true;
}

bool parseArgs(int argc, char** argv, Args& a)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option that needs a value but comes last matches no branch below and ends in the
        // final else, so it is refused like an unknown one.
        const bool hasValue = i + 1 < argc;
        if (arg == "--sample") {
            a.sample = true;
        } else if (arg == "--root" && hasValue) {
            a.root = argv[++i];
        } else if (arg == "--devices" && hasValue) {
            if (!toInt(argv[++i], a.devices) || a.devices < 1 || a.devices > 64)
                return false;
        } else if (arg == "--port" && hasValue) {
            if (!toInt(argv[++i], a.port))
                return false;
        } else if (arg == "--ready-file" && hasValue) {
            a.readyFile = argv[++i];
        } else if (arg == "--poll-hold-ms" && hasValue) {
            if (!toInt(argv[++i], a.pollHoldMs))
                return false;
        } else if (arg == "--device-root" && hasValue) {
            const std::string v = argv[++i];
            // Split at the first '=', so the folder's own name may contain more: "1=/tmp/a=b"
            // gives device 1 the folder "/tmp/a=b".
            const auto eq = v.find('=');
            int k = 0;
            if (eq == std::string::npos || !toInt(v.substr(0, eq).c_str(), k))
                return false;
            a.deviceRoots[k] = v.substr(eq + 1);
        } else {
            return false;
        }
    }
    return !a.root.empty();
}

// Ids have a fixed width of nine digits: k = 0 gives "ZRD000100000". main cuts off the first three
// characters to build the serial, so the prefix must stay three long.
std::string deviceId(int k)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "ZRD%09d", 100000 + k);
    return buf;
}

// Call this only once both servers have started and setDemo has run, since it publishes the real
// ports and the demo account.
bool writeReadyFile(const std::string& path, const sim::SimState& state, const sim::TlsFiles& tls, int cloudPort,
                    int udpPort)
{
    const std::string cloud = "https://127.0.0.1:" + std::to_string(cloudPort);
    Json::Value ready(Json::objectValue);
    ready["cloudUrl"] = cloud;
    ready["cloudPort"] = cloudPort;
    ready["wsUrl"] = cloud + "/push";
    ready["controlUrl"] = cloud + "/_sim";
    ready["caPath"] = tls.caPem.string();
    ready["accessId"] = state.accessId;
    ready["pid"] = int(getpid());
    ready["udpPort"] = udpPort;
    ready["demoAccount"] = sim::SimAccounts::instance().demoJson();
    Json::Value devices(Json::arrayValue);
    for (const auto& d : state.devices) {
        Json::Value o(Json::objectValue);
        o["id"] = d->id;
        o["sn"] = d->sn;
        o["name"] = d->name;
        o["port"] = d->port;
        o["url"] = "http://127.0.0.1:" + std::to_string(d->port);
        o["root"] = d->root.string();
        o["account"] = d->account;
        o["password"] = d->password;
        devices.append(o);
    }
    ready["devices"] = devices;
    // Written whole under another name first, so a reader never sees half a file.
    const std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::trunc);
        out << sim::compactJson(ready) << "\n";
        if (!out)
            return false;
    }
    // The stream was closed at the end of the block above, so its buffer is flushed before the
    // rename. The temporary name lies in the same folder, which lets the rename replace an older
    // file in one step.
    return std::rename(tmp.c_str(), path.c_str()) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    Args args;
    if (!parseArgs(argc, argv, args)) {
        usage();
        return 2;
    }

    // Signals are taken by a thread of their own; every other thread blocks them.
    sigset_t sigs;
    sigemptyset(&sigs);
    sigaddset(&sigs, SIGTERM);
    sigaddset(&sigs, SIGINT);
    // Must come before any thread is started: new threads inherit this mask, and sigwait needs the
    // signals blocked to receive them.
    pthread_sigmask(SIG_BLOCK, &sigs, nullptr);
    signal(SIGPIPE, SIG_IGN);   // dropped connections must not end the process

    sim::SimState state;
    std::error_code ec;
    state.stateRoot = std::filesystem::absolute(args.root, ec);
    state.pollHoldMs = args.pollHoldMs;
    std::filesystem::create_directories(state.stateRoot, ec);
    for (int k = 0; k < args.devices; ++k) {
        auto d = std::make_unique<sim::SimDevice>();
        d->index = k;
        // For k = 1 the id is "ZRD000100001" and the serial becomes "JX3S000100001".
        d->id = deviceId(k);
        // Serials by model: the client picks icons and connection details by them.
        d->sn = (k % 2 == 0 ? "JX2G" : "JX3S") + d->id.substr(3);
        d->name = "Device " + std::to_string(k + 1);
        d->account = "admin";
        d->password = "local-pass-" + std::to_string(k + 1);
        auto given = args.deviceRoots.find(k);
        // Without a folder of its own, device 0 lives in <root>/device0/files.
        d->root = given != args.deviceRoots.end()
                      ? std::filesystem::absolute(given->second, ec)
                      : state.stateRoot / ("device" + std::to_string(k)) / "files";
        std::filesystem::create_directories(d->root, ec);
        if (ec) {
            std::cerr << "zr-devicesim: cannot create " << d->root << "\n";
            return 1;
        }
        // Samples also go into a folder given by --device-root, and writeSampleFiles overwrites
        // files of the same names there on each start.
        if (args.sample) {
            sim::writeSampleFiles(d->root, k);
            sim::writeMediaSamples(d->root, k);
        }
        // The root gets its id here, before any request can ask for one.
        d->ids.idFor("/");
        state.devices.push_back(std::move(d));
    }

    sim::TlsFiles tls;
    std::string error;
    if (!sim::makeTlsFiles(state.stateRoot / "tls", tls, error)) {
        std::cerr << "zr-devicesim: " << error << "\n";
        return 1;
    }

    sim::SimAccounts::instance().setDemo(state.accessId);

    sim::Registry registry;
    sim::registerAllHandlers(registry);
    // Runs once the handlers are registered and before the server starts, so no client request
    // overlaps it.
    if (args.sample)
        for (auto& d : state.devices)
            sim::writeCommandSamples(registry, state, *d);
    sim::SimServer server(state, registry);
    if (!server.start(args.port, tls, error)) {
        std::cerr << "zr-devicesim: " << error << "\n";
        server.stop();
        return 1;
    }

    sim::UdpResponder udp(state);
    if (!udp.start(0, error)) {
        std::cerr << "zr-devicesim: " << error << "\n";
        server.stop();
        return 1;
    }

    // Started only after the last early return: destroying a std::thread that was not joined would
    // terminate the process. It holds state by reference, so main has to join it before state goes
    // away.
    std::thread signalThread([&state, sigs] {
        int sig = 0;
        sigwait(&sigs, &sig);
        state.requestShutdown();
    });

    // Both ports are known by now. READY is printed after the ready file is in place, so whoever
    // waits for that line can open the file at once; std::endl flushes it through a pipe. A failed
    // write takes the same shutdown path as a signal.
    if (!args.readyFile.empty() && !writeReadyFile(args.readyFile, state, tls, server.cloudPort(), udp.port())) {
        std::cerr << "zr-devicesim: cannot write " << args.readyFile << "\n";
        state.requestShutdown();
    } else {
        std::cout << "READY " << server.cloudPort() << std::endl;
    }

    state.waitForShutdown();
    // Both servers are still running during this pause and are stopped only after it.
    if (state.shutdownGraceMs > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(state.shutdownGraceMs.load()));
    udp.stop();
    server.stop();
    state.joinChores();
    // The thread's handle stays valid until the join even if its function has returned. SIGTERM is
    // blocked there, so it wakes sigwait rather than ending the process; requestShutdown then runs
    // a second time and has to bear that.
    pthread_kill(signalThread.native_handle(), SIGTERM);   // ends its sigwait if it is still waiting
    signalThread.join();
    return 0;
}

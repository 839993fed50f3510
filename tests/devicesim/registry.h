// The command table of the test device server.
//
// A handler is a function of a Context; it reads the request through the
// Context helpers and answers with reply()/ok() (or sets ctx.res itself for
// raw bytes). Handlers are registered by area in files of their own, one
// register function each (see handlers.h), e.g.
//
//     void registerLabelCommands(Registry& r)
//     {
//         r.deviceCommand("getLabelList", [](Context& ctx) {
//             Json::Value data(Json::objectValue);
//             data["offset"] = ctx.int64("offset");
//             ctx.ok(data);
//         });
//     }
//
// Device handlers run for the device's LAN port and for the cloud relay
// (/relay/<deviceId>/...) alike; ctx.device is the device. They need a valid
// X-Zr-Device-Token unless registered with kOpen (missing or unknown token:
// code 20403). Scripted faults and request recording happen before a handler runs.
// devicefolder.h has listing, move/rename and recycle helpers for file commands.
#pragma once

#include "simjson.h"
#include "simpaths.h"
#include "simstate.h"

#include <httplib.h>

#include <functional>
#include <map>
#include <string>
#include <tuple>

namespace sim {

enum class Role { Cloud = 0, Device = 1, Control = 2 };

struct Context {
    Context(SimState& s, const httplib::Request& rq, httplib::Response& rs) : state(s), req(rq), res(rs) {}

    SimState& state;
    const httplib::Request& req;
    httplib::Response& res;
    Role role = Role::Cloud;
    bool viaRelay = false;
    SimDevice* device = nullptr;   // device handlers only
    std::string path;              // request path as the device or cloud sees it (relay prefix removed)
    std::string command;           // X-Zr-Cmd
    Json::Value body;              // the JSON body; null when the body is not JSON
    int64_t cutAfter = -1;         // fault: byte replies stop after this many body bytes
    std::string rangeFault;        // fault: a ranged file reply lies ("short", "long", "elsewhere", "empty200"),
                                   // or any file reply is 200 with the first 1000 bytes only ("short200")

    // Envelope replies (HTTP 200 unless given).
    void reply(int code, const std::string& info = std::string(), const Json::Value& data = Json::Value(),
               int httpStatus = 200);
    void ok(const Json::Value& data = Json::Value()) { reply(1, std::string(), data); }

    // Typed reads of the JSON body; the fallback when missing or of another type.
    std::string str(const char* key, const std::string& fallback = std::string()) const { return jStr(body, key, fallback); }
    int64_t int64(const char* key, int64_t fallback = 0) const { return jInt64(body, key, fallback); }
    int integer(const char* key, int fallback = 0) const { return jInt(body, key, fallback); }
    bool flag(const char* key, bool fallback = false) const { return jBool(body, key, fallback); }
    std::string param(const std::string& name) const;     // decoded query parameter
    std::string header(const std::string& name) const;

    // The device folder. Relative paths are "/"-rooted within it.
    bool resolve(const std::string& rel, fs::path& out) const;
    int64_t idOf(const std::string& rel);                  // assigns an id when new
    bool pathOfId(int64_t id, std::string& rel) const;     // id 0 is the root

    // Streams a file (honouring Range and cutAfter). 404 envelope when missing;
    // a range that starts at or past the end: 416 with "Content-Range: bytes */<size>".
    void sendFile(const fs::path& file, const std::string& contentType = "application/octet-stream");

private:
    // A ranged reply that lies about what it holds (rangeFault).
    void sendLyingRange(const fs::path& file, uint64_t size, const std::string& contentType);
};

using Handler = std::function<void(Context&)>;

class Registry {
public:
    static constexpr const char* kCommandPath = "/device/directTransfer.json";
    enum Flags { kNeedsToken = 0, kOpen = 1 };

    struct Entry {
        Handler handler;
        int flags = kNeedsToken;
    };

    // path "*" matches any path; a path ending in "/*" matches that prefix;
    // command "" matches any command.
    void device(const std::string& path, const std::string& command, Handler h, int flags = kNeedsToken);
    void deviceCommand(const std::string& command, Handler h, int flags = kNeedsToken)
    {
        device(kCommandPath, command, std::move(h), flags);
    }
    void cloud(const std::string& path, const std::string& command, Handler h);
    void control(const std::string& name, Handler h);   // POST /_sim/<name>

    const Entry* find(Role role, const std::string& path, const std::string& command) const;

private:
    std::map<std::tuple<int, std::string, std::string>, Entry> m_entries;
};

} // namespace sim

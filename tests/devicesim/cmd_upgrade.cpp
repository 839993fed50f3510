// Client upgrade: the newest-version answer of the cloud and the download of
// the package, with the transfer shapes a client must survive (with and
// without a length, cut short, held half-way, redirected, refused).
//
//   cloud GET /api/v2/tomcat/system/versions/latest/new   the scripted answer
//   cloud GET /upgrade/package/<name>                     <root>/upgrade/<name>
//     ?chunked=1        no Content-Length (chunked transfer)
//     ?cutAfter=N       the connection closes after N body bytes
//     ?hold=T&holdAfter=N  N bytes, then nothing until the control call
//                       upgrade/release {token: T}
//     ?status=S         HTTP status S with a short text body instead
//     ?redirect=URL     302 to URL
//   control upgrade/latest {code, info, data | raw}   sets the answer ("raw": a
//                       body that is no envelope); {} restores the default
//   control upgrade/package {name, size}   writes a package of size bytes
//   control upgrade/release {token}        lets held transfers with that token go on
//   control upgrade/requests               the package requests: path, query, userAgent
#include "handlers.h"

#include <condition_variable>
#include <fstream>
#include <mutex>
#include <set>

namespace sim {

namespace {

constexpr const char* kLatestPath = "/api/v2/tomcat/system/versions/latest/new";
// The version the default answer names: the client's own, so nothing is offered.
constexpr const char* kDefaultVersionCode = "31319";
constexpr int64_t kMaxPackageBytes = int64_t(64) << 20;

struct UpgradeState {
    std::mutex mutex;
    std::condition_variable released;
    bool customLatest = false;
    int code = 1;
    std::string info;
    Json::Value data;
    bool raw = false;
    std::string rawBody;
    std::set<std::string> releasedTokens;
    Json::Value requests = Json::Value(Json::arrayValue);
};

UpgradeState& upgrade()
{
    static UpgradeState s;
    return s;
}

Json::Value defaultLatest()
{
    Json::Value data(Json::objectValue);
    data["update_url"] = "";
    data["version_name"] = "3.1.3.19";
    data["version_code"] = kDefaultVersionCode;
    data["descriptions"] = "";
    data["is_force"] = false;
    return data;
}

void latest(Context& ctx)
{
    UpgradeState& s = upgrade();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!s.customLatest) {
        ctx.ok(defaultLatest());
        return;
    }
    if (s.raw) {
        ctx.res.status = 200;
        ctx.res.set_content(s.rawBody, "application/json");
        return;
    }
    ctx.reply(s.code, s.info, s.data);
}

fs::path packageFolder(const SimState& state)
{
    return state.stateRoot / "upgrade";
}

// Waits until the token is released or the server stops; false when stopping.
bool waitForRelease(SimState& state, const std::string& token)
{
    UpgradeState& s = upgrade();
    std::unique_lock<std::mutex> lock(s.mutex);
    while (!s.releasedTokens.count(token)) {
        if (state.shuttingDown())
            return false;
        s.released.wait_for(lock, std::chrono::milliseconds(100));
    }
    return true;
}

void package(Context& ctx)
{
    {
        Json::Value entry(Json::objectValue);
        entry["path"] = ctx.path;
        const auto q = ctx.req.target.find('?');
        entry["query"] = q == std::string::npos ? std::string() : ctx.req.target.substr(q + 1);
        entry["userAgent"] = ctx.header("User-Agent");
        UpgradeState& s = upgrade();
        std::lock_guard<std::mutex> lock(s.mutex);
        s.requests.append(entry);
    }
    const std::string redirect = ctx.param("redirect");
    if (!redirect.empty()) {
        ctx.res.set_redirect(redirect, 302);
        return;
    }
    const std::string status = ctx.param("status");
    if (!status.empty()) {
        ctx.res.status = std::atoi(status.c_str());
        ctx.res.set_content("refused by the test server", "text/plain");
        return;
    }
    fs::path file;
    std::error_code ec;
    const std::string rel = ctx.path.substr(std::string("/upgrade/package").size());
    if (!resolveUnder(packageFolder(ctx.state), rel, file) || !fs::is_regular_file(file, ec)) {
        ctx.reply(404, "no such package", Json::Value(), 404);
        return;
    }
    const int64_t size = int64_t(fs::file_size(file, ec));
    auto in = std::make_shared<std::ifstream>(file, std::ios::binary);
    const int64_t cutAfter = ctx.param("cutAfter").empty() ? -1 : std::atoll(ctx.param("cutAfter").c_str());
    const std::string token = ctx.param("hold");
    const int64_t holdAfter = token.empty() ? -1 : std::atoll(ctx.param("holdAfter").c_str());
    SimState* state = &ctx.state;
    // Sends one piece from `at` on, stopping at the hold and cut points: the
    // bytes sent, 0 at the end of the file, -1 when the reply must stop.
    auto sendFrom = [in, size, cutAfter, token, holdAfter, state](int64_t at, httplib::DataSink& sink) -> int64_t {
        if (at >= size)
            return 0;
        if (cutAfter >= 0 && at >= cutAfter)
            return -1;
        if (holdAfter >= 0 && at == holdAfter && !waitForRelease(*state, token))
            return -1;
        int64_t want = std::min<int64_t>(64 * 1024, size - at);
        if (cutAfter >= 0)
            want = std::min(want, cutAfter - at);
        if (holdAfter > at)
            want = std::min(want, holdAfter - at);
        char buf[64 * 1024];
        in->clear();
        in->seekg(std::streamoff(at));
        in->read(buf, std::streamsize(want));
        const auto got = int64_t(in->gcount());
        return got > 0 && sink.write(buf, size_t(got)) ? got : -1;
    };
    if (ctx.param("chunked") == "1") {
        auto sent = std::make_shared<int64_t>(0);
        ctx.res.set_chunked_content_provider("application/octet-stream", [sendFrom, sent](size_t, httplib::DataSink& sink) {
            const int64_t n = sendFrom(*sent, sink);
            if (n < 0)
                return false;
            if (n == 0)
                sink.done();
            *sent += n;
            return true;
        });
        return;
    }
    ctx.res.set_content_provider(size_t(size), "application/octet-stream",
                                 [sendFrom](size_t offset, size_t, httplib::DataSink& sink) {
                                     return sendFrom(int64_t(offset), sink) > 0;
                                 });
}

} // namespace

void registerUpgradeCommands(Registry& r)
{
    r.cloud(kLatestPath, "", latest);
    r.cloud("/upgrade/package/*", "", package);

    r.control("upgrade/latest", [](Context& ctx) {
        UpgradeState& s = upgrade();
        std::lock_guard<std::mutex> lock(s.mutex);
        s.customLatest = ctx.body.isObject() && !ctx.body.empty();
        s.code = ctx.integer("code", 1);
        s.info = ctx.str("info");
        s.data = jHas(ctx.body, "data") ? ctx.body["data"] : Json::Value();
        s.raw = jHas(ctx.body, "raw");
        s.rawBody = ctx.str("raw");
        ctx.ok();
    });
    r.control("upgrade/package", [](Context& ctx) {
        const std::string name = safeName(ctx.str("name"));
        const int64_t size = ctx.int64("size");
        if (name.empty() || size < 0 || size > kMaxPackageBytes) {
            ctx.reply(400, "name or size not valid");
            return;
        }
        std::error_code ec;
        fs::create_directories(packageFolder(ctx.state), ec);
        std::ofstream out(packageFolder(ctx.state) / name, std::ios::binary | std::ios::trunc);
        // A pattern that differs at every position of a short period, so a
        // shifted or repeated piece shows.
        std::string block(4096, '\0');
        for (int64_t written = 0; written < size;) {
            for (size_t i = 0; i < block.size(); ++i)
                block[i] = char((written + int64_t(i)) * 31 % 251);
            const int64_t n = std::min<int64_t>(int64_t(block.size()), size - written);
            out.write(block.data(), std::streamsize(n));
            written += n;
        }
        out.close();
        if (!out) {
            ctx.reply(500, "cannot write the package");
            return;
        }
        Json::Value data(Json::objectValue);
        data["path"] = "/upgrade/package/" + name;
        data["size"] = Json::Int64(size);
        ctx.ok(data);
    });
    r.control("upgrade/release", [](Context& ctx) {
        UpgradeState& s = upgrade();
        {
            std::lock_guard<std::mutex> lock(s.mutex);
            s.releasedTokens.insert(ctx.str("token"));
        }
        s.released.notify_all();
        ctx.ok();
    });
    r.control("upgrade/requests", [](Context& ctx) {
        UpgradeState& s = upgrade();
        std::lock_guard<std::mutex> lock(s.mutex);
        ctx.ok(s.requests);
    });
}

} // namespace sim

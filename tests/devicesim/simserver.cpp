#include "simserver.h"

#include "appkeys.h"
#include "dropconn.h"

#include <cctype>
#include <chrono>
#include <exception>

namespace sim {

namespace {

const char* kRelayPrefix = "/relay/";
const char* kControlPrefix = "/_sim/";

bool startsWith(const std::string& s, const char* prefix)
{
    return s.rfind(prefix, 0) == 0;
}

bool isBinary(const httplib::Request& req)
{
    const std::string ct = req.get_header_value("Content-Type");
    // A multipart form carries files: neither JSON nor text to record.
    return ct.find("octet-stream") != std::string::npos || ct.find("multipart/") != std::string::npos;
}

constexpr int kBadSignature = 4030;

int64_t nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool away(const SimDevice& dev) { return nowMs() < dev.awayUntilMs.load(); }

Json::Value recordOf(const char* via, const SimDevice* dev, const std::string& path, const std::string& command,
                     const httplib::Request& req)
{
    Json::Value r(Json::objectValue);
    r["role"] = via;
    // Arrival time in milliseconds (steady clock), for tests of pacing.
    r["ms"] = Json::Int64(nowMs());
    r["deviceId"] = dev ? dev->id : std::string();
    r["method"] = req.method;
    r["path"] = path;
    const auto q = req.target.find('?');
    r["query"] = q == std::string::npos ? std::string() : req.target.substr(q + 1);
    r["command"] = command;
    Json::Value headers(Json::objectValue);
    for (const auto& [key, value] : req.headers) {
        std::string lower;
        for (char c : key)
            lower += char(std::tolower(static_cast<unsigned char>(c)));
        if (startsWith(lower, "x-zr-") || lower == "range" || lower == "if-range" || lower == "content-type"
            || lower == "cookie")
            headers[key] = value;
    }
    r["headers"] = headers;
    r["bodySize"] = Json::Int64(req.body.size());
    if (!isBinary(req))
        r["body"] = req.body;
    return r;
}

// An envelope whose data is an array of zeros, about `bytes` long in all.
std::string hugeArrayEnvelope(int64_t bytes)
{
    const std::string head = "{\"code\":1,\"info\":\"\",\"data\":[0";
    std::string out;
    out.reserve(size_t(bytes) + 8);
    out += head;
    while (int64_t(out.size()) + 4 < bytes)
        out += ",0";
    out += "]}";
    return out;
}

std::string nestedEnvelope(int depth)
{
    return "{\"code\":1,\"info\":\"\",\"data\":" + std::string(size_t(depth), '[') + std::string(size_t(depth), ']')
        + "}";
}

// The body, whatever made it, goes out one byte per `ms`.
void trickle(SimState& state, httplib::Response& res, int ms)
{
    if (res.content_provider_) {
        httplib::ContentProvider inner = res.content_provider_;
        res.content_provider_ = [inner, ms, &state](size_t offset, size_t length, httplib::DataSink& sink) {
            httplib::DataSink slow;
            slow.is_writable = sink.is_writable;
            slow.done = sink.done;
            slow.write = [&](const char* data, size_t len) {
                for (size_t i = 0; i < len; ++i)
                    if (!sink.write(data + i, 1) || !state.sleepFor(ms))
                        return false;
                return true;
            };
            return inner(offset, length, slow);
        };
        return;
    }
    const std::string body = res.body;
    const std::string type = res.get_header_value("Content-Type");
    res.body.clear();
    res.set_content_provider(body.size(), type, [body, ms, &state](size_t offset, size_t, httplib::DataSink& sink) {
        return offset < body.size() && sink.write(body.data() + offset, 1) && state.sleepFor(ms);
    });
}

} // namespace

SimServer::SimServer(SimState& state, const Registry& registry) : m_state(state), m_registry(registry) {}

SimServer::~SimServer()
{
    stop();
}

void SimServer::routeAll(httplib::Server& svr, const httplib::Server::Handler& h)
{
    svr.Get(".*", h);
    svr.Post(".*", h);
    svr.Put(".*", h);
    svr.Delete(".*", h);
    svr.Patch(".*", h);
    // Long-polls and keep-alive connections each hold a worker.
    svr.set_keep_alive_max_count(1000);
    // Headers and body go out in separate writes; without this every reply
    // waits for the peer's delayed acknowledgement (about 40 ms).
    svr.set_tcp_nodelay(true);
    svr.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
        res.status = 500;
        res.set_content("{\"code\":500,\"info\":\"server error\",\"data\":null}", "application/json");
    });
}

bool SimServer::start(int basePort, const TlsFiles& tls, std::string& error)
{
    m_cloud = std::make_unique<httplib::SSLServer>(tls.certPem.c_str(), tls.keyPem.c_str());
    if (!m_cloud->is_valid()) {
        error = "cannot load the TLS certificate";
        return false;
    }
    // Each client a test makes keeps its push long-poll and keep-alive
    // connections until they time out (library instances live as long as the
    // process), so a suite of many short-lived clients needs many workers.
    m_cloud->new_task_queue = [] { return new httplib::ThreadPool(256); };
    // The control calls of the tests come here too: a test process that the
    // machine holds off the processor for a few seconds in the middle of its
    // handshake or request must not find its call dropped (the library's
    // default gives up after 5 s without a byte).
    m_cloud->set_read_timeout(60, 0);
    m_cloud->set_write_timeout(60, 0);
    routeAll(*m_cloud, [this](const httplib::Request& req, httplib::Response& res) { onCloud(req, res); });
    if (basePort == 0) {
        m_cloudPort = m_cloud->bind_to_any_port("127.0.0.1");
    } else {
        m_cloudPort = m_cloud->bind_to_port("127.0.0.1", basePort) ? basePort : -1;
    }
    if (m_cloudPort <= 0) {
        error = "cannot bind the cloud port";
        return false;
    }
    if (!bindDevices(basePort, error))
        return false;
    m_threads.emplace_back([this] { m_cloud->listen_after_bind(); });
    for (auto& svr : m_devices) {
        httplib::Server* s = svr.get();
        m_threads.emplace_back([s] { s->listen_after_bind(); });
    }
    return true;
}

// Each device listens on its LAN port and on a second port that plays its UPnP
// address (fixed ports: the LAN ports follow the cloud's, the UPnP ports
// follow those).
bool SimServer::bindDevices(int basePort, std::string& error)
{
    const int count = int(m_state.devices.size());
    for (int upnp = 0; upnp < 2; ++upnp) {
        for (auto& d : m_state.devices) {
            auto svr = std::make_unique<httplib::Server>();
            svr->new_task_queue = [] { return new httplib::ThreadPool(32); };
            SimDevice* dev = d.get();
            if (upnp)
                routeAll(*svr, [this, dev](const httplib::Request& req, httplib::Response& res) { onUpnp(dev, req, res); });
            else
                routeAll(*svr, [this, dev](const httplib::Request& req, httplib::Response& res) { onDevice(dev, req, res); });
            int port = -1;
            if (basePort == 0) {
                port = svr->bind_to_any_port("127.0.0.1");
            } else {
                const int want = basePort + 1 + dev->index + upnp * count;
                port = svr->bind_to_port("127.0.0.1", want) ? want : -1;
            }
            if (port <= 0) {
                error = std::string("cannot bind the ") + (upnp ? "UPnP " : "") + "port of device " + dev->id;
                return false;
            }
            (upnp ? dev->upnpPort : dev->port) = port;
            m_devices.push_back(std::move(svr));
        }
    }
    return true;
}

void SimServer::stop()
{
    if (m_stopped)
        return;
    m_stopped = true;
    m_state.requestShutdown();
    if (m_cloud)
        m_cloud->stop();
    for (auto& s : m_devices)
        s->stop();
    // Idle keep-alive connections would hold their workers for seconds.
    if (m_cloudPort > 0)
        shutdownConnections(m_cloudPort);
    for (auto& d : m_state.devices) {
        if (d->port > 0)
            shutdownConnections(d->port);
        if (d->upnpPort > 0)
            shutdownConnections(d->upnpPort);
    }
    for (auto& t : m_threads)
        if (t.joinable())
            t.join();
}

void SimServer::onCloud(const httplib::Request& req, httplib::Response& res)
{
    const std::string& path = req.path;
    if (startsWith(path, kControlPrefix)) {
        Context ctx(m_state, req, res);
        ctx.role = Role::Control;
        ctx.path = path.substr(std::char_traits<char>::length(kControlPrefix));
        parseJson(req.body, ctx.body);
        const Registry::Entry* e = m_registry.find(Role::Control, ctx.path, std::string());
        if (!e) {
            ctx.reply(404, "unknown control call " + ctx.path, Json::Value(), 404);
            return;
        }
        e->handler(ctx);
        return;
    }
    if (startsWith(path, kRelayPrefix)) {
        const std::string rest = path.substr(std::char_traits<char>::length(kRelayPrefix));
        const auto slash = rest.find('/');
        const std::string deviceId = rest.substr(0, slash);
        const std::string devPath = slash == std::string::npos ? "/" : rest.substr(slash);
        SimDevice* dev = m_state.device(deviceId);
        if (!dev || !dev->online || away(*dev)) {
            // Not an envelope: the relay itself could not reach the device.
            res.status = 502;
            res.set_content(dev ? "device offline" : "unknown device", "text/plain");
            return;
        }
        dispatch(Role::Device, dev, "relay", devPath, req, res);
        return;
    }
    dispatch(Role::Cloud, nullptr, "cloud", path, req, res);
}

void SimServer::onDevice(SimDevice* dev, const httplib::Request& req, httplib::Response& res)
{
    if (!dev->online || !dev->lanReachable || away(*dev)) {
        // Unreachable on the LAN: the request never arrives; the peer sees the
        // connection close without a reply.
        shutdownConnections(req.local_port, req.remote_port);
        res.status = 503;
        return;
    }
    dispatch(Role::Device, dev, "device", req.path, req, res);
}

void SimServer::onUpnp(SimDevice* dev, const httplib::Request& req, httplib::Response& res)
{
    if (!dev->online || !dev->upnpReachable) {
        shutdownConnections(req.local_port, req.remote_port);
        res.status = 503;
        return;
    }
    dispatch(Role::Device, dev, "upnp", req.path, req, res);
}

void SimServer::dispatch(Role role, SimDevice* dev, const char* via, const std::string& path,
                         const httplib::Request& req, httplib::Response& res)
{
    Context ctx(m_state, req, res);
    ctx.role = role;
    ctx.device = dev;
    ctx.viaRelay = std::string(via) == "relay";
    ctx.path = path;
    ctx.command = req.get_header_value("X-Zr-Cmd");
    if (!isBinary(req))
        parseJson(req.body, ctx.body);

    m_state.record(recordOf(via, dev, path, ctx.command, req));

    if (!appKeys().check(req)) {
        ctx.reply(kBadSignature, "bad signature", Json::Value(), 403);
        return;
    }
    Fault fault;
    const bool faulty = m_state.takeFault(ctx.command, path, dev ? dev->id : std::string(), ctx.body, fault);
    if (faulty && fault.holdBefore)
        m_state.holdReply(fault.holdName);
    if (faulty && !applyFault(fault, ctx)) {
        // A scripted answer in place of the handler's can be held as well.
        if (fault.hold && !fault.holdBefore)
            m_state.holdReply(fault.holdName);
        return;
    }

    const Registry::Entry* e = m_registry.find(role, path, ctx.command);
    // A device that goes on after its answer is lost does part of it now.
    std::string restKey;
    const bool goesOn = faulty && fault.dropAfter && fault.actFirst >= 0 && !fault.hasCode;
    const Json::Value rest = goesOn ? splitList(ctx.body, fault.actFirst, restKey) : Json::Value();
    bool handled = false;
    if (!e) {
        ctx.reply(404, "no handler for " + path + (ctx.command.empty() ? "" : " " + ctx.command), Json::Value(), 404);
    } else if (role == Role::Device && !(e->flags & Registry::kOpen) &&
               !m_state.checkToken(dev->id, req.get_header_value("X-Zr-Device-Token"))) {
        ctx.reply(20403, "token expired");
    } else {
        e->handler(ctx);
        handled = true;
    }
    if (faulty && fault.hold && !fault.holdBefore)
        m_state.holdReply(fault.holdName);
    if (faulty && (fault.dropAfter || fault.restartAfter))
        loseAnswer(fault, ctx);
    if (goesOn && handled && !restKey.empty())
        goOn(fault, ctx, restKey, rest);
    if (faulty && fault.trickleMs > 0)
        trickle(m_state, res, fault.trickleMs);
}

// The handler acted; its answer never reaches the peer.
void SimServer::loseAnswer(const Fault& fault, Context& ctx)
{
    SimDevice* dev = ctx.device;
    if (dev && fault.awayMs > 0)
        dev->awayUntilMs = nowMs() + fault.awayMs;
    if (dev && fault.restartAfter) {
        m_state.expireTokens(dev->id);
        shutdownConnections(dev->port);
    }
    shutdownConnections(ctx.req.local_port, ctx.req.remote_port);
    ctx.res.status = 503;
}

// The handler does the first n items of the request's list; its own answer
// is dropped (the scripted one follows).
void SimServer::actFirstItems(int n, Context& ctx)
{
    Json::Value& body = ctx.body;
    for (const char* key : {"fileIds", "fileNames", "paths", "ids", "fileList", "movieFileIds"}) {
        if (!body.isObject() || !body[key].isArray())
            continue;
        Json::Value first(Json::arrayValue);
        for (Json::ArrayIndex i = 0; i < body[key].size() && int(i) < n; ++i)
            first.append(body[key][i]);
        body[key] = first;
        break;
    }
    if (const Registry::Entry* e = m_registry.find(Role::Device, ctx.path, ctx.command))
        e->handler(ctx);
}

Json::Value SimServer::splitList(Json::Value& body, int n, std::string& key)
{
    Json::Value rest(Json::arrayValue);
    for (const char* name : {"fileIds", "fileNames", "paths", "ids", "fileList"}) {
        if (!body.isObject() || !body[name].isArray())
            continue;
        Json::Value first(Json::arrayValue);
        for (Json::ArrayIndex i = 0; i < body[name].size(); ++i)
            (int(i) < n ? first : rest).append(body[name][i]);
        body[name] = first;
        key = name;
        break;
    }
    return rest;
}

// The answer is lost; the handler goes on with the rest of the list, an item
// at a time, as long as the server runs.
void SimServer::goOn(const Fault& fault, Context& ctx, const std::string& key, const Json::Value& rest)
{
    const Registry::Entry* e = m_registry.find(ctx.role, ctx.path, ctx.command);
    for (const Json::Value& item : rest) {
        if (!e || !m_state.sleepFor(fault.goOnMs))
            break;
        ctx.body[key] = Json::Value(Json::arrayValue);
        ctx.body[key].append(item);
        e->handler(ctx);
    }
    ctx.res.status = 503;
}

// Applies what a scripted fault does before the handler; false when the fault
// is the whole answer.
bool SimServer::applyFault(const Fault& fault, Context& ctx)
{
    httplib::Response& res = ctx.res;
    if (fault.delayMs > 0 && !m_state.sleepFor(fault.delayMs)) {
        res.status = 503;
        return false;
    }
    if (fault.drop) {
        shutdownConnections(ctx.req.local_port, ctx.req.remote_port);
        res.status = 503;
        return false;
    }
    if (fault.hasRaw) {
        const_cast<httplib::Request&>(ctx.req).ranges.clear();
        res.status = 200;
        res.set_content(fault.raw, "application/json");
        return false;
    }
    if (fault.hugeArray > 0 || fault.nestDepth > 0) {
        const_cast<httplib::Request&>(ctx.req).ranges.clear();
        res.status = 200;
        res.set_content(fault.hugeArray > 0 ? hugeArrayEnvelope(fault.hugeArray) : nestedEnvelope(fault.nestDepth),
                        "application/json");
        if (fault.trickleMs > 0)
            trickle(m_state, res, fault.trickleMs);
        return false;
    }
    if (fault.hasCode && fault.actFirst >= 0)
        actFirstItems(fault.actFirst, ctx);
    if (fault.hasCode) {
        ctx.reply(fault.code, fault.info, fault.data);
        if (fault.trickleMs > 0)
            trickle(m_state, res, fault.trickleMs);
        return false;
    }
    ctx.cutAfter = fault.cutAfter;
    ctx.rangeFault = fault.range;
    return true;
}

} // namespace sim

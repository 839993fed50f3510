#include "simserver.h"

#include "dropconn.h"

#include <cctype>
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

Json::Value recordOf(Role role, bool relay, const SimDevice* dev, const std::string& path,
                     const std::string& command, const httplib::Request& req)
{
    Json::Value r(Json::objectValue);
    r["role"] = role == Role::Cloud ? "cloud" : (relay ? "relay" : "device");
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
        if (startsWith(lower, "x-zr-") || lower == "range" || lower == "content-type" || lower == "cookie")
            headers[key] = value;
    }
    r["headers"] = headers;
    r["bodySize"] = Json::Int64(req.body.size());
    if (!isBinary(req))
        r["body"] = req.body;
    return r;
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
    m_cloud->new_task_queue = [] { return new httplib::ThreadPool(64); };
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
    for (auto& d : m_state.devices) {
        auto svr = std::make_unique<httplib::Server>();
        svr->new_task_queue = [] { return new httplib::ThreadPool(32); };
        SimDevice* dev = d.get();
        routeAll(*svr, [this, dev](const httplib::Request& req, httplib::Response& res) { onDevice(dev, req, res); });
        if (basePort == 0) {
            dev->port = svr->bind_to_any_port("127.0.0.1");
        } else {
            const int want = basePort + 1 + dev->index;
            dev->port = svr->bind_to_port("127.0.0.1", want) ? want : -1;
        }
        if (dev->port <= 0) {
            error = "cannot bind the port of device " + dev->id;
            return false;
        }
        m_devices.push_back(std::move(svr));
    }
    m_threads.emplace_back([this] { m_cloud->listen_after_bind(); });
    for (auto& svr : m_devices) {
        httplib::Server* s = svr.get();
        m_threads.emplace_back([s] { s->listen_after_bind(); });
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
    for (auto& d : m_state.devices)
        if (d->port > 0)
            shutdownConnections(d->port);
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
        if (!dev || !dev->online) {
            // Not an envelope: the relay itself could not reach the device.
            res.status = 502;
            res.set_content(dev ? "device offline" : "unknown device", "text/plain");
            return;
        }
        dispatch(Role::Device, dev, true, devPath, req, res);
        return;
    }
    dispatch(Role::Cloud, nullptr, false, path, req, res);
}

void SimServer::onDevice(SimDevice* dev, const httplib::Request& req, httplib::Response& res)
{
    if (!dev->online || !dev->lanReachable) {
        // Unreachable on the LAN: the request never arrives; the peer sees the
        // connection close without a reply.
        shutdownConnections(req.local_port, req.remote_port);
        res.status = 503;
        return;
    }
    dispatch(Role::Device, dev, false, req.path, req, res);
}

void SimServer::dispatch(Role role, SimDevice* dev, bool relay, const std::string& path,
                         const httplib::Request& req, httplib::Response& res)
{
    Context ctx(m_state, req, res);
    ctx.role = role;
    ctx.device = dev;
    ctx.viaRelay = relay;
    ctx.path = path;
    ctx.command = req.get_header_value("X-Zr-Cmd");
    if (!isBinary(req))
        parseJson(req.body, ctx.body);

    m_state.record(recordOf(role, relay, dev, path, ctx.command, req));

    Fault fault;
    if (m_state.takeFault(ctx.command, path, dev ? dev->id : std::string(), fault)) {
        if (fault.delayMs > 0 && !m_state.sleepFor(fault.delayMs)) {
            res.status = 503;
            return;
        }
        if (fault.drop) {
            shutdownConnections(req.local_port, req.remote_port);
            res.status = 503;
            return;
        }
        if (fault.hasCode) {
            ctx.reply(fault.code, fault.info, fault.data);
            return;
        }
        ctx.cutAfter = fault.cutAfter;
    }

    const Registry::Entry* e = m_registry.find(role, path, ctx.command);
    if (!e) {
        ctx.reply(404, "no handler for " + path + (ctx.command.empty() ? "" : " " + ctx.command), Json::Value(), 404);
        return;
    }
    if (role == Role::Device && !(e->flags & Registry::kOpen) &&
        !m_state.checkToken(dev->id, req.get_header_value("X-Zr-Device-Token"))) {
        ctx.reply(20403, "token expired");
        return;
    }
    e->handler(ctx);
}

} // namespace sim

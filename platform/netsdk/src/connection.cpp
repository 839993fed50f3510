// The device connection: switching to a device (token, then the first route
// that answers: LAN, UPnP, relay), share links, and the watch that notices a
// connected device that stops answering.
#include "sdk_impl.h"
#include "watch_pace.h"

#include "netsdk/req_proto.h"

#include <json/json.h>

#include <algorithm>
#include <atomic>
#include <chrono>

namespace sdk {
namespace netsdk_detail {

namespace {
std::atomic<int> g_watch_pace{100};
}

void set_watch_pace(int percent)
{
    g_watch_pace.store(std::max(1, percent));
}

long watch_wait_ms(long ms)
{
    return std::max(1L, ms * g_watch_pace.load() / 100);
}

} // namespace netsdk_detail

namespace plugins {

using namespace netsdk_detail;
using cores::protocol::response;
namespace zr = cores::zandoril;

namespace {

// Time-outs of the reachability probes: a LAN peer answers at once, the relay
// goes through the cloud.
const long kLanPingMs = 2000;
const long kUpnpPingMs = 3000;
const long kRelayPingMs = 5000;
const long kTokenMs = 15000;
// The watch's tries of a ping on the route it looks at, each waiting longer:
// a busy device (a loaded machine, a device indexing its disk) answers late,
// and a route is given up only once the longest wait has passed. A try waits
// at least the route's own probe time-out.
const long kPingTriesMs[] = {2000, 5000, 10000};

std::string base_of(const std::string& ip, const std::string& port)
{
    if (ip.empty())
        return std::string();
    std::string host = ip;
    if (host.find(':') != std::string::npos && host.front() != '[')
        host = "[" + host + "]";
    for (char c : host)
        if (c == '/' || c == '?' || c == '#' || c == '@' || c == ' ' || static_cast<unsigned char>(c) < 0x20)
            return std::string();   // not a host
    for (char c : port)
        if (c < '0' || c > '9')
            return std::string();
    return "http://" + host + (port.empty() ? std::string() : ":" + port);
}

// The UPnP address: the public address and the HTTP port mapped there.
std::string upnp_base_of(const cores::model::device_info& device)
{
    const std::string& port = !device.upnp_hport.empty() ? device.upnp_hport : device.upnp_port;
    if (device.real_ip.empty() || port.empty())
        return std::string();
    return base_of(device.real_ip, port);
}

long ping_ms(zr::network_status status)
{
    switch (status) {
    case zr::REMOTE_WAN:
        return kRelayPingMs;
    case zr::UPNP_LAN:
        return kUpnpPingMs;
    default:
        return kLanPingMs;
    }
}

const char* route_name(zr::network_status status)
{
    switch (status) {
    case zr::LOCAL_LAN:
        return "local network";
    case zr::UPNP_LAN:
        return "UPnP";
    case zr::REMOTE_WAN:
        return "relay";
    case zr::CONNECTE:
        return "connecting";
    default:
        return "offline";
    }
}

long long now_ms()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

// ------------------------------------------------------------------ switching

bool zandoril_network_sdk::impl::connect_device(const cores::model::device_info& device, response* resp)
{
    status_t status = zr::NONE;
    std::string message;
    uint64_t seq = 0;
    bool ok = false;
    {
        std::lock_guard<std::mutex> serial(connect_mutex);
        ok = connect_locked(device, resp, status, message, seq);
    }
    // Reported without a lock held: the observer may well call back in.
    report_network(seq, status, message);
    if (ok)
        watch.start([this] { watch_loop(); });
    return ok;
}

bool zandoril_network_sdk::impl::connect_locked(const cores::model::device_info& device, response* resp,
                                               status_t& status, std::string& message, uint64_t& seq)
{
    // The previous connection ends here, whatever the outcome.
    set_route(route_t());
    route_t next;
    next.device_id = device.device_id;
    // A device is reached on the LAN at the HTTP port it announces there (its
    // discovery reply, the cloud's port document); port stands in without one.
    next.lan_base = base_of(device.ip, !device.local_hport.empty() ? device.local_hport : device.port);
    next.upnp_base = upnp_base_of(device);

    response out;
    std::string login_data;
    auto fail = [&](const std::string& why) {
        if (resp)
            *resp = out;
        status = zr::NONE;
        message = why;
        seq = next_report_seq();
        return false;
    };
    if (!fetch_token(device, next, out, login_data))
        return fail(out.info);
    next.status = find_route(next, false);
    if (next.status == zr::NONE) {
        out = response();
        out.code = 0;
        out.info = "device offline";
        return fail(out.info);
    }
    next.connected = true;
    status = next.status;
    message = route_name(status);
    seq = set_route(next);
    heard_from_device();
    out = response();
    out.code = 1;
    out.data = login_data;
    if (resp)
        *resp = out;
    return true;
}

// The device token from the cloud, or for a local account from the device.
bool zandoril_network_sdk::impl::fetch_token(const cores::model::device_info& device, route_t& next, response& out,
                                             std::string& login_data)
{
    auto opt = option();
    Json::Value body(Json::objectValue);
    body["deviceId"] = device.device_id;
    body["accessId"] = device.access_id;
    body["deviceSn"] = device.device_sn;
    body["localLogin"] = device.local_login;
    body["account"] = device.account;
    body["password"] = device.password;
    const std::string text = cores::protocol::proto::json_to_string(body);

    http_request rq;
    rq.method = http_request::POST;
    rq.body = text.data();
    rq.body_len = text.size();
    rq.timeout_ms = kTokenMs;
    if (device.local_login) {
        // A local account needs no cloud: the device itself issues the token.
        if (next.lan_base.empty()) {
            out.info = "no device address";
            return false;
        }
        rq.url = next.lan_base + "/netsdk/login";
        rq.headers = headers(DEVICE, "", rq.body, rq.body_len, std::string());
    } else {
        rq.url = opt->app_url + "/api/v2/netsdk/device/token";
        rq.headers = headers(CLOUD, "", rq.body, rq.body_len, std::string());
    }
    envelope env;
    if (!call(rq, &out, &env) || out.code != 1)
        return false;
    next.token = json_text(env.data, "token");
    const std::string id = json_text(env.data, "deviceId");
    if (!id.empty())
        next.device_id = id;
    login_data = device.local_login ? out.data : std::string();
    next.relay_base = opt->app_url + "/relay/" + url_escape(next.device_id);
    return true;
}

// The first route on which the device answers: LAN, UPnP, relay.
zandoril_network_sdk::impl::status_t zandoril_network_sdk::impl::find_route(const route_t& next, bool watched)
{
    // The watch's search runs at its pace; a switch's at the named waits.
    auto wait = [watched](long ms) { return watched ? watch_wait_ms(ms) : ms; };
    if (!next.lan_base.empty() && ping(next, next.lan_base, wait(kLanPingMs), watched))
        return zr::LOCAL_LAN;
    if (!next.upnp_base.empty() && ping(next, next.upnp_base, wait(kUpnpPingMs), watched))
        return zr::UPNP_LAN;
    if (!next.device_id.empty() && !next.relay_base.empty()
        && ping(next, next.relay_base, wait(kRelayPingMs), watched))
        return zr::REMOTE_WAN;
    return zr::NONE;
}

// Whether the device answers at base. A peer that names another device there
// (an address handed on to another machine) is not this device.
bool zandoril_network_sdk::impl::ping(const route_t& route, const std::string& base, long timeout_ms, bool watched)
{
    http_request rq;
    rq.url = base + "/netsdk/ping";
    rq.headers = headers(DEVICE, "", nullptr, 0, route.token);
    rq.timeout_ms = timeout_ms;
    rq.connect_timeout_ms = timeout_ms;
    std::unique_ptr<http_lane> lane = pool.acquire();
    // The watch's ping is cancelled when the instance goes.
    if (watched && !watch.attach(lane.get())) {
        pool.release(std::move(lane));
        return false;
    }
    http_result result;
    lane->perform(rq, result);
    if (watched)
        watch.attach(nullptr);
    pool.release(std::move(lane));
    envelope env;
    if (!result.answered || !parse_envelope(result.body, env) || env.code != 1)
        return false;
    const std::string named = json_text(env.data, "deviceId");
    return named.empty() || route.device_id.empty() || named == route.device_id;
}

// ------------------------------------------------------------------ share links

bool zandoril_network_sdk::impl::open_extlink(const cores::model::extlink_info& link, response* resp)
{
    uint64_t seq = 0;
    bool ok = false;
    {
        std::lock_guard<std::mutex> serial(connect_mutex);
        ok = open_extlink_locked(link, resp, seq);
    }
    if (ok) {
        report_network(seq, zr::REMOTE_WAN, "share link");
        watch.start([this] { watch_loop(); });
    }
    return ok;
}

bool zandoril_network_sdk::impl::open_extlink_locked(const cores::model::extlink_info& link, response* resp,
                                                    uint64_t& seq)
{
    auto opt = option();
    set_route(route_t());
    Json::Value body(Json::objectValue);
    body["shareId"] = link.share_id;
    body["code"] = link.code;
    const std::string text = cores::protocol::proto::json_to_string(body);
    http_request rq;
    rq.method = http_request::POST;
    rq.url = opt->app_url + "/api/v2/netsdk/extlink/open";
    rq.body = text.data();
    rq.body_len = text.size();
    rq.headers = headers(CLOUD, "", rq.body, rq.body_len, std::string());
    rq.timeout_ms = kTokenMs;
    response out;
    envelope env;
    const bool answered = call(rq, &out, &env);
    if (resp)
        *resp = out;
    if (!answered || out.code != 1)
        return false;
    route_t next;
    next.device_id = json_text(env.data, "deviceId");
    next.token = json_text(env.data, "token");
    if (next.device_id.empty()) {
        if (resp) {
            resp->code = -1;
            resp->info = "share link without a device";
        }
        return false;
    }
    next.lan_base = base_of(json_text(env.data, "ip"), json_text(env.data, "port"));
    next.relay_base = opt->app_url + "/relay/" + url_escape(next.device_id);
    next.status = zr::REMOTE_WAN;
    next.connected = true;
    seq = set_route(next);
    heard_from_device();
    return true;
}

// ------------------------------------------------------------------ the watch

void zandoril_network_sdk::impl::heard_from_device()
{
    last_heard_ms.store(now_ms());
    device_progress.fetch_add(1, std::memory_order_relaxed);
}

void zandoril_network_sdk::impl::suspect_device()
{
    watch.locked([this] { watch_suspect = true; });
    watch.wake();
}

void zandoril_network_sdk::impl::watch_loop()
{
    while (watch_due()) {
        const route_t seen = route();
        if (!seen.connected) {
            heard_from_device();   // nothing to watch: the quiet period starts again
            continue;
        }
        try {
            check_device(seen);
        } catch (const std::exception& e) {
            // Whatever a reply makes throw ends that look, never the process.
            log(std::string("device watch failed: ") + e.what());
            heard_from_device();   // the next look waits a whole quiet period
        } catch (...) {
            log("device watch failed");
            heard_from_device();
        }
    }
}

// Waits until the device is to be looked at: a failed call, or no word from
// it for heartbeat_seconds. False when the instance goes.
bool zandoril_network_sdk::impl::watch_due()
{
    for (;;) {
        const long long beat = option()->heartbeat_seconds * 1000LL;
        // What is left of the quiet period; -1: no heartbeat, wait for a failure.
        const long long quiet = beat > 0 ? last_heard_ms.load() + beat - now_ms() : -1;
        if (beat > 0 && quiet <= 0)
            break;
        bool suspect = false;
        if (!watch.wait(quiet, [&] { return suspect = watch_suspect; }))
            return false;
        if (suspect)
            break;
    }
    watch.locked([this] { watch_suspect = false; });
    return !watch.stopping();
}

// The state seq for a change to route `seen`, or 0 when a switch made
// meanwhile (or the instance going) makes the change moot.
uint64_t zandoril_network_sdk::impl::still_current(const route_t& seen)
{
    if (watch.stopping())
        return 0;
    std::lock_guard<std::mutex> lock(state_mutex);
    return route_.generation == seen.generation ? ++report_seq_ : 0;
}

// The device of route `seen` failed a call or was quiet for long: ping it on
// its route, and when it does not answer there, report CONNECTE, look for
// another route and report what was found (NONE: the connection has ended;
// reconnect_device starts a new one). A switch made meanwhile wins.
void zandoril_network_sdk::impl::check_device(const route_t& seen)
{
    if (still_answers(seen)) {
        heard_from_device();
        return;
    }
    uint64_t seq = still_current(seen);
    if (!seq)
        return;
    report_network(seq, zr::CONNECTE, "device not answering");

    route_t next = seen;
    next.status = find_route(next, true);
    if (watch.stopping())
        return;
    {
        std::lock_guard<std::mutex> lock(state_mutex);
        if (route_.generation != seen.generation)
            return;
        route_ = next.status == zr::NONE ? route_t() : next;
        route_.generation = ++generation_;
        live_generation.store(route_.generation);
        seq = ++report_seq_;
    }
    if (next.status != zr::NONE)
        heard_from_device();
    report_network(seq, next.status, next.status == zr::NONE ? "device lost" : route_name(next.status));
}

// Whether the device still answers on route `seen`: a ping, tried again with
// longer waits. An answer to any call, or bytes received by a transfer on
// the route, since a try's ping was sent count as that ping's answer.
bool zandoril_network_sdk::impl::still_answers(const route_t& seen)
{
    const long probe = ping_ms(seen.status);
    for (long wait : kPingTriesMs) {
        const uint64_t before = device_progress.load();
        if (ping(seen, seen.base(), watch_wait_ms(std::max(probe, wait)), true) || device_progress.load() != before)
            return true;
        if (watch.stopping())
            return false;
    }
    return false;
}

} // namespace plugins
} // namespace sdk

#include "sdk_impl.h"

#include "transfer_task.h"

#include "netsdk/req_proto.h"

#include <json/json.h>
#include <openssl/evp.h>

#include <chrono>
#include <cstdio>
#include <ctime>

namespace sdk {
namespace netsdk_detail {

namespace {

const char kHex[] = "0123456789abcdef";

// X-Zr-Sign: SHA-1 over app id, command, body and key, newline-separated.
std::string sign(const std::string& app_id, const std::string& cmd, const char* body, size_t len,
                 const std::string& key)
{
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_sha1(), nullptr) != 1)
        return std::string();
    EVP_DigestUpdate(ctx.get(), app_id.data(), app_id.size());
    EVP_DigestUpdate(ctx.get(), "\n", 1);
    EVP_DigestUpdate(ctx.get(), cmd.data(), cmd.size());
    EVP_DigestUpdate(ctx.get(), "\n", 1);
    if (body && len)
        EVP_DigestUpdate(ctx.get(), body, len);
    EVP_DigestUpdate(ctx.get(), "\n", 1);
    EVP_DigestUpdate(ctx.get(), key.data(), key.size());
    if (EVP_DigestFinal_ex(ctx.get(), md, &n) != 1)
        return std::string();
    std::string out;
    out.reserve(n * 2);
    for (unsigned int i = 0; i < n; ++i) {
        out += kHex[md[i] >> 4];
        out += kHex[md[i] & 15];
    }
    return out;
}

// Header values come from settings and peers: a line break would start a new header.
std::string header_safe(const std::string& value)
{
    std::string out;
    out.reserve(value.size());
    for (char c : value)
        if (c != '\r' && c != '\n' && c != '\0')
            out += c;
    return out;
}

std::string json_text(const Json::Value& v, const char* key)
{
    if (!v.isObject())
        return std::string();
    const Json::Value& x = v[key];
    if (x.isString())
        return x.asString();
    if (x.isIntegral())
        return std::to_string(x.asLargestInt());
    return std::string();
}

std::string lan_base_of(const std::string& ip, const std::string& port)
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

std::string trim_slash(std::string url)
{
    while (!url.empty() && url.back() == '/')
        url.pop_back();
    return url;
}

} // namespace

bool parse_envelope(const std::string& text, envelope& out)
{
    Json::Value root;
    if (!cores::protocol::proto::json_from_string(text, root) || !root.isObject())
        return false;
    const Json::Value& code = root["code"];
    if (!code.isInt())
        return false;
    envelope env;
    env.code = code.asInt();
    const Json::Value& info = root["info"];
    if (info.isString())
        env.info = info.asString();
    env.data = root["data"];
    if (env.data.isString())
        env.data_text = env.data.asString();
    else if (!env.data.isNull())
        env.data_text = cores::protocol::proto::json_to_string(env.data);
    out = std::move(env);
    return true;
}

std::string url_escape(const std::string& text)
{
    std::string out;
    out.reserve(text.size() * 3);
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.'
            || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += "0123456789ABCDEF"[c >> 4];
            out += "0123456789ABCDEF"[c & 15];
        }
    }
    return out;
}

} // namespace netsdk_detail

namespace plugins {

using namespace netsdk_detail;
using cores::protocol::response;

zandoril_network_sdk::impl::impl()
    : option_(std::make_shared<option_t>()), user_(std::make_shared<user_t>())
{
    pool.set_ca_bundle(http_lane::ca_bundle_from_env());
}

zandoril_network_sdk::impl::~impl()
{
    stop_push();
    std::map<const void*, transfer_task*> left;
    {
        std::lock_guard<std::mutex> lock(tasks_mutex);
        left.swap(tasks);
    }
    for (auto& entry : left) {
        entry.second->halt();
        delete entry.second;
    }
}

std::shared_ptr<const zandoril_network_sdk::impl::option_t> zandoril_network_sdk::impl::option() const
{
    std::lock_guard<std::mutex> lock(state_mutex);
    return option_;
}

std::shared_ptr<const zandoril_network_sdk::impl::user_t> zandoril_network_sdk::impl::user() const
{
    std::lock_guard<std::mutex> lock(state_mutex);
    return user_;
}

void zandoril_network_sdk::impl::set_option(const option_t& option)
{
    auto copy = std::make_shared<option_t>(option);
    copy->app_url = trim_slash(copy->app_url);
    pool.set_ca_bundle(http_lane::ca_bundle_from_env());
    std::lock_guard<std::mutex> lock(state_mutex);
    option_ = std::move(copy);
}

void zandoril_network_sdk::impl::set_user(const user_t& user)
{
    auto copy = std::make_shared<user_t>(user);
    bool changed = false;
    {
        std::lock_guard<std::mutex> lock(state_mutex);
        changed = user_->access_id != user.access_id || user_->cookie != user.cookie;
        user_ = std::move(copy);
    }
    if (!changed)
        return;
    // A poll under way asks for the previous account: its answer would move the
    // sequence past events of the new one. Ask again.
    ++user_generation;
    std::lock_guard<std::mutex> lock(push_mutex);
    if (push_lane)
        push_lane->cancel();
}

device_route zandoril_network_sdk::impl::route() const
{
    std::lock_guard<std::mutex> lock(state_mutex);
    return route_;
}

void zandoril_network_sdk::impl::set_route(const route_t& route)
{
    std::lock_guard<std::mutex> lock(state_mutex);
    route_ = route;
}

std::vector<std::string> zandoril_network_sdk::impl::headers(peer_t peer, const std::string& cmd, const char* body,
                                                             size_t body_len, const std::string& token,
                                                             const std::string& query_access,
                                                             const std::string& query_device,
                                                             const char* content_type) const
{
    auto opt = option();
    std::vector<std::string> h;
    h.reserve(10);
    h.push_back(std::string("Content-Type: ") + content_type);
    h.push_back("X-Zr-Cmd: " + header_safe(cmd));
    h.push_back("X-Zr-App-Id: " + header_safe(opt->app_id));
    h.push_back("X-Zr-Sign: " + sign(opt->app_id, cmd, body, body_len, opt->app_key));
    h.push_back("X-Zr-Version: " + header_safe(opt->version));
    h.push_back("X-Zr-Lang: " + header_safe(opt->language));
    if (peer == CLOUD) {
        auto u = user();
        if (!u->cookie.empty())
            h.push_back("Cookie: zr_session=" + header_safe(u->cookie));
        h.push_back("X-Zr-Access-Id: " + header_safe(u->access_id));
        if (!query_access.empty())
            h.push_back("X-Zr-Query-Access-Id: " + header_safe(query_access));
        if (!query_device.empty())
            h.push_back("X-Zr-Query-Device-Id: " + header_safe(query_device));
    } else {
        h.push_back("X-Zr-Device-Token: " + header_safe(token));
    }
    return h;
}

bool zandoril_network_sdk::impl::call(http_request& request, response* resp, envelope* env_out)
{
    std::unique_ptr<http_lane> lane = pool.acquire();
    http_result result;
    lane->perform(request, result);
    pool.release(std::move(lane));

    envelope env;
    response r;
    bool ok = false;
    if (!result.answered) {
        r.info = result.error.empty() ? "no reply" : result.error;
    } else if (!parse_envelope(result.body, env)) {
        r.info = "reply is not an envelope (HTTP " + std::to_string(result.status) + ")";
    } else {
        r.code = env.code;
        r.info = env.info;
        r.data = env.data_text;
        r.cookie = result.cookie;
        ok = true;
    }
    // Path and command only: bodies, cookies and tokens stay out of the log.
    if (logging())
        log("request " + request.url.substr(0, request.url.find('?')) + " code " + std::to_string(r.code) + " sent "
        + std::to_string(request.body_len) + " B, got " + std::to_string(result.body.size()) + " B");
    if (resp)
        *resp = std::move(r);
    if (env_out)
        *env_out = std::move(env);
    return ok;
}

bool zandoril_network_sdk::impl::device_call(const std::string& body, const std::string& cmd,
                                             const std::string& path, int timeout, response* resp)
{
    const route_t r = route();
    const std::string& base = r.remote ? r.relay_base : r.lan_base;
    if (!r.connected || base.empty()) {
        if (resp) {
            *resp = response();
            resp->info = "no device connection";
        }
        return false;
    }
    http_request rq;
    rq.method = http_request::POST;
    rq.url = base + path;
    rq.headers = headers(DEVICE, cmd, body.data(), body.size(), r.token);
    rq.body = body.data();
    rq.body_len = body.size();
    rq.timeout_ms = timeout > 0 ? timeout * 1000L : 30000L;
    return call(rq, resp);
}

void zandoril_network_sdk::impl::notify_network(cores::zandoril::network_status status,
                                                const std::string& message)
{
    if (auto* obs = observer.load())
        guarded([&] { obs->on_network_status(status, message); });
}

bool zandoril_network_sdk::impl::connect_device(const cores::model::device_info& device, response* resp)
{
    cores::zandoril::network_status status = cores::zandoril::NONE;
    std::string message;
    bool ok = false;
    {
        std::lock_guard<std::mutex> serial(connect_mutex);
        ok = connect_locked(device, resp, status, message);
    }
    // Reported without a lock held: the observer may well call back in.
    notify_network(status, message);
    return ok;
}

bool zandoril_network_sdk::impl::connect_locked(const cores::model::device_info& device, response* resp,
                                               cores::zandoril::network_status& status, std::string& message)
{
    response out;
    auto opt = option();
    route_t next;
    next.device_id = device.device_id;
    next.lan_base = lan_base_of(device.ip, device.port);
    // The previous connection ends here, whatever the outcome.
    set_route(route_t());

    Json::Value body(Json::objectValue);
    body["deviceId"] = device.device_id;
    body["accessId"] = device.access_id;
    body["deviceSn"] = device.device_sn;
    body["localLogin"] = device.local_login;
    body["account"] = device.account;
    body["password"] = device.password;
    const std::string text = cores::protocol::proto::json_to_string(body);

    status = cores::zandoril::NONE;
    auto fail = [&](const std::string& why) {
        if (resp)
            *resp = out;
        message = why;
        return false;
    };

    http_request rq;
    rq.method = http_request::POST;
    rq.body = text.data();
    rq.body_len = text.size();
    rq.timeout_ms = 15000;
    envelope env;
    if (device.local_login) {
        // A local account needs no cloud: the device itself issues the token.
        if (next.lan_base.empty()) {
            out.info = "no device address";
            return fail(out.info);
        }
        rq.url = next.lan_base + "/netsdk/login";
        rq.headers = headers(DEVICE, "", rq.body, rq.body_len, std::string());
    } else {
        rq.url = opt->app_url + "/api/v2/netsdk/device/token";
        rq.headers = headers(CLOUD, "", rq.body, rq.body_len, std::string());
    }
    if (!call(rq, &out, &env) || out.code != 1)
        return fail(out.info);
    next.token = json_text(env.data, "token");
    const std::string id = json_text(env.data, "deviceId");
    if (!id.empty())
        next.device_id = id;
    const std::string login_data = device.local_login ? out.data : std::string();
    next.relay_base = opt->app_url + "/relay/" + url_escape(next.device_id);

    // Same local network when the device answers on its LAN address. A peer
    // that names another device there (an address handed on to another
    // machine) is not this device.
    auto answers = [&](const std::string& url, long timeout_ms) {
        http_request ping;
        ping.url = url;
        ping.headers = headers(DEVICE, "", nullptr, 0, next.token);
        ping.timeout_ms = timeout_ms;
        ping.connect_timeout_ms = timeout_ms;
        response probe;
        envelope reply;
        if (!call(ping, &probe, &reply) || probe.code != 1)
            return false;
        const std::string named = json_text(reply.data, "deviceId");
        return named.empty() || next.device_id.empty() || named == next.device_id;
    };
    if (!next.lan_base.empty() && answers(next.lan_base + "/netsdk/ping", 2000))
        status = cores::zandoril::LOCAL_LAN;
    if (status == cores::zandoril::NONE && !next.device_id.empty()
        && answers(next.relay_base + "/netsdk/ping", 5000)) {
        status = cores::zandoril::REMOTE_WAN;
        next.remote = true;
    }
    if (status == cores::zandoril::NONE) {
        out = response();
        out.code = 0;
        out.info = "device offline";
        return fail(out.info);
    }
    next.connected = true;
    set_route(next);
    out = response();
    out.code = 1;
    out.data = login_data;
    if (resp)
        *resp = out;
    message = status == cores::zandoril::LOCAL_LAN ? "local network" : "relay";
    return true;
}

bool zandoril_network_sdk::impl::open_extlink(const cores::model::extlink_info& link, response* resp)
{
    bool ok = false;
    {
        std::lock_guard<std::mutex> serial(connect_mutex);
        ok = open_extlink_locked(link, resp);
    }
    if (ok)
        notify_network(cores::zandoril::REMOTE_WAN, "share link");
    return ok;
}

bool zandoril_network_sdk::impl::open_extlink_locked(const cores::model::extlink_info& link, response* resp)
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
    rq.timeout_ms = 15000;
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
    next.lan_base = lan_base_of(json_text(env.data, "ip"), json_text(env.data, "port"));
    next.relay_base = opt->app_url + "/relay/" + url_escape(next.device_id);
    next.remote = true;
    next.connected = true;
    set_route(next);
    return true;
}

void zandoril_network_sdk::impl::adopt(const void* handle, transfer_task* task)
{
    std::lock_guard<std::mutex> lock(tasks_mutex);
    tasks[handle] = task;
}

bool zandoril_network_sdk::impl::release(const void* handle)
{
    transfer_task* task = nullptr;
    {
        std::lock_guard<std::mutex> lock(tasks_mutex);
        auto it = tasks.find(handle);
        if (it == tasks.end())
            return false;   // not ours, or released before
        task = it->second;
        tasks.erase(it);
    }
    task->halt();
    delete task;
    return true;
}

void zandoril_network_sdk::impl::start_push()
{
    stop_push();
    if (option()->ws_url.empty())
        return;
    {
        std::lock_guard<std::mutex> lock(push_mutex);
        push_stop = false;
        push_lane = pool.acquire();
    }
    push_thread = std::thread([this] { push_loop(); });
}

void zandoril_network_sdk::impl::stop_push()
{
    {
        std::lock_guard<std::mutex> lock(push_mutex);
        push_stop = true;
        if (push_lane)
            push_lane->cancel();
    }
    push_cv.notify_all();
    if (push_thread.joinable())
        push_thread.join();
    std::lock_guard<std::mutex> lock(push_mutex);
    push_lane.reset();
}

void zandoril_network_sdk::impl::push_loop()
{
    long long seq = 0;
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(push_mutex);
            if (push_stop)
                return;
        }
        const unsigned generation = user_generation.load();
        auto opt = option();
        auto u = user();
        const std::string& base = opt->ws_url;
        http_request rq;
        rq.url = base + (base.find('?') == std::string::npos ? "?" : "&") + "accessId=" + url_escape(u->access_id)
            + "&since=" + std::to_string(seq);
        rq.headers = headers(CLOUD, "", nullptr, 0, std::string());
        rq.timeout_ms = 35000;   // the server holds a poll up to 25 s
        http_result result;
        push_lane->perform(rq, result);
        if (result.cancelled || generation != user_generation.load()) {
            std::lock_guard<std::mutex> lock(push_mutex);
            if (push_stop)
                return;
            push_lane->rearm();   // cancelled for a change of account: poll again
            continue;
        }
        envelope env;
        bool ok = result.answered && parse_envelope(result.body, env) && env.code == 1 && env.data.isObject();
        if (ok) {
            const Json::Value& s = env.data["seq"];
            if (s.isIntegral())
                seq = s.asLargestInt();
            const Json::Value& events = env.data["events"];
            if (events.isArray()) {
                for (const Json::Value& ev : events) {
                    if (!ev.isObject())
                        continue;
                    const std::string kind = json_text(ev, "kind");
                    const int code = ev["code"].isInt() ? ev["code"].asInt() : 0;
                    const std::string message = json_text(ev, "message");
                    const std::string data = json_text(ev, "data");
                    auto* obs = observer.load();
                    if (!obs)
                        continue;
                    if (kind == "status")
                        guarded([&] { obs->on_status(code, message, 0); });
                    else if (kind == "ws")
                        guarded([&] { obs->on_ws_response(data); });
                }
            }
            log("push poll: " + std::to_string(events.isArray() ? events.size() : 0) + " events");
            continue;
        }
        log("push poll failed: " + (result.answered ? std::string("bad reply") : result.error));
        std::unique_lock<std::mutex> lock(push_mutex);
        push_cv.wait_for(lock, std::chrono::milliseconds(push_retry_ms), [this] { return push_stop; });
    }
}

bool zandoril_network_sdk::impl::logging() const
{
    return !option()->log_path.empty();
}

void zandoril_network_sdk::impl::log(const std::string& line) const
{
    auto opt = option();
    if (opt->log_path.empty())
        return;
    std::lock_guard<std::mutex> lock(log_mutex);
    FILE* f = std::fopen(opt->log_path.c_str(), "a");
    if (!f)
        return;
    const std::time_t now = std::time(nullptr);
    char stamp[32];
    std::tm tm_now {};
    localtime_r(&now, &tm_now);
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &tm_now);
    std::fprintf(f, "%s netsdk: %s\n", stamp, line.c_str());
    std::fclose(f);
}

} // namespace plugins
} // namespace sdk

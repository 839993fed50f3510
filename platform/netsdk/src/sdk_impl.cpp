/*
 * Holds the shared state of one library instance and sends its signed requests. Options and
 * account are immutable snapshots that setters replace under state_mutex, so a request works on
 * its snapshot without holding the lock. A device request copies the route, builds signed headers,
 * runs on a pooled lane and has its reply read as an envelope. Transfers sit in a map by handle
 * until they are released or the instance goes. shutdown() only cancels what runs; the destructor
 * waits for it to end.
 */
#include "sdk_impl.h"

#include "transfer_task.h"

#include "netsdk/crypto.h"

#include <chrono>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sdk {
namespace netsdk_detail {

namespace {

// X-Zr-Sign: SHA-1 over app id, command, body and key, newline-separated.
std::string sign(const std::string& app_id, const std::string& cmd, const char* body, size_t len,
                 const std::string& key)
{
    using cores::crypto::piece;
    std::string out;
    // A null body counts as empty but keeps its newline: app id "a", command "c" and key "k" hash
    // "a\nc\n\nk".
    return cores::crypto::sha1_pieces({piece{app_id.data(), app_id.size()}, piece{"\n", 1},
                                       piece{cmd.data(), cmd.size()}, piece{"\n", 1},
                                       piece{body, body ? len : 0}, piece{"\n", 1}, piece{key.data(), key.size()}},
                                      out);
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

std::string trim_slash(std::string url)
{
    while (!url.empty() && url.back() == '/')
        url.pop_back();
    return url;
}

} // namespace

// The reference points into this route, so the route must outlive it. Any status other than the
// two named gives the LAN address, which may be empty; device_call() therefore checks both
// connected and the address.
const std::string& device_route::base() const
{
    switch (status) {
    case cores::zandoril::REMOTE_WAN:
        return relay_base;
    case cores::zandoril::UPNP_LAN:
        return upnp_base;
    default:
        return lan_base;
    }
}

// Never the relay, even while the status is REMOTE_WAN: the LAN address is used then if there is
// one, else the UPnP one.
const std::string& device_route::direct_base() const
{
    if (status == cores::zandoril::UPNP_LAN || lan_base.empty())
        return upnp_base;
    return lan_base;
}

std::string url_escape(const std::string& text)
{
    std::string out;
    // Room for the worst case, where each byte becomes three characters.
    out.reserve(text.size() * 3);
    // Unsigned, so that bytes above 127 index the digit table correctly: byte 0xC3 gives "%C3",
    // and a space gives "%20".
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

// Both snapshots exist from the start, so option() and user() never return null, even before the
// setters are called.
zandoril_network_sdk::impl::impl()
    : option_(std::make_shared<option_t>()), user_(std::make_shared<user_t>())
{
    pool.set_ca_bundle(http_lane::ca_bundle_from_env());
}

zandoril_network_sdk::impl::~impl()
{
    watch.stop();
    stop_push();
    std::map<const void*, std::shared_ptr<transfer_task>> left;
    {
        // The map is emptied under the lock but the transfers are halted outside it: halt() can
        // wait for a transfer's thread, and transfer_thread_ends() needs this same lock.
        std::lock_guard<std::mutex> lock(tasks_mutex);
        left.swap(tasks);
    }
    for (auto& entry : left)
        entry.second->halt();
    // Transfers released from their own callbacks may still be unwinding.
    std::unique_lock<std::mutex> lock(tasks_mutex);
    threads_cv.wait(lock, [this] { return transfer_threads == 0; });
}

void zandoril_network_sdk::impl::shutdown()
{
    {
        // A channel still held back is never started now.
        std::lock_guard<std::mutex> lock(push_hold_mutex);
        push_shut = true;
    }
    watch.request_stop();
    push.request_stop();
    // Copies of the shared pointers keep the transfers alive until their cancel(), even if
    // release() drops one meanwhile. They stay in the map, for release() or the destructor to
    // halt.
    std::vector<std::shared_ptr<transfer_task>> running;
    {
        std::lock_guard<std::mutex> lock(tasks_mutex);
        for (auto& entry : tasks)
            running.push_back(entry.second);
    }
    for (auto& task : running)
        task->cancel();
    // Last: a lane taken from here on performs nothing either.
    pool.close();
    log("shut down");
}

// Must be matched by one transfer_thread_ends(): the destructor waits until the count is back at
// zero.
void zandoril_network_sdk::impl::transfer_thread_begins()
{
    std::lock_guard<std::mutex> lock(tasks_mutex);
    ++transfer_threads;
}

void zandoril_network_sdk::impl::transfer_thread_ends()
{
    // Notified under the lock: the instance may go as soon as it is let go.
    std::lock_guard<std::mutex> lock(tasks_mutex);
    --transfer_threads;
    threads_cv.notify_all();
}

// The snapshot stays valid and unchanged for as long as the caller holds it, since setters put a
// new object in its place instead of editing this one. Two calls may return different snapshots,
// so take one and keep it for values that belong together.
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
    // A lane gets this path when it is next acquired; one already in use keeps the path it has.
    pool.set_ca_bundle(http_lane::ca_bundle_from_env());
    // Done before state_mutex is taken, so opening a file does not hold up threads that read the
    // options.
    open_log(copy->log_path);
    std::lock_guard<std::mutex> lock(state_mutex);
    option_ = std::move(copy);
}

void zandoril_network_sdk::impl::set_language(const std::string& language)
{
    std::lock_guard<std::mutex> lock(state_mutex);
    // Copied under the same lock that publishes it: with the copy made earlier, a set_option() in
    // between would be overwritten with old values.
    auto copy = std::make_shared<option_t>(*option_);
    copy->language = language;
    option_ = std::move(copy);
}

void zandoril_network_sdk::impl::set_user(const user_t& user)
{
    auto copy = std::make_shared<user_t>(user);
    bool changed = false;
    {
        std::lock_guard<std::mutex> lock(state_mutex);
        // Only these two fields decide whose events a poll brings; a change in others is stored
        // without disturbing the poll.
        changed = user_->access_id != user.access_id || user_->cookie != user.cookie;
        user_ = std::move(copy);
    }
    if (!changed)
        return;
    // A poll under way asks for the previous account: its answer would move the
    // sequence past events of the new one. Ask again.
    ++user_generation;
    // The count moves after user_ is replaced and before the cancel. A poll that reads the new
    // count thus also reads the new account, and push_once() drops an old account's answer even if
    // it arrived before the cancel. push_lane is touched through push.locked because start_push()
    // and stop_push() change it there.
    push.locked([this] {
        if (push_lane)
            push_lane->cancel();
    });
}

device_route zandoril_network_sdk::impl::route() const
{
    std::lock_guard<std::mutex> lock(state_mutex);
    return route_;
}

// Any generation set by the caller is overwritten. The result is the number to pass to
// report_network() for this route; it is drawn under the same lock, so numbers follow the order in
// which routes were set.
uint64_t zandoril_network_sdk::impl::set_route(route_t route)
{
    std::lock_guard<std::mutex> lock(state_mutex);
    route.generation = ++generation_;
    route_ = std::move(route);
    // A copy of the number that can be compared without taking state_mutex.
    live_generation.store(route_.generation);
    return ++report_seq_;
}

// For a report that comes without a new route; it shares the counter with set_route(), so both
// kinds stay in one order.
uint64_t zandoril_network_sdk::impl::next_report_seq()
{
    std::lock_guard<std::mutex> lock(state_mutex);
    return ++report_seq_;
}

// Reports may arrive out of order from several threads. If numbers 5 and 6 were drawn and 6 gets
// here first, 5 is dropped, so the observer never ends on the older state. The mutex is recursive
// because it is held across the callback, which may call back into this object on the same thread.
void zandoril_network_sdk::impl::report_network(uint64_t seq, status_t status, const std::string& message)
{
    std::lock_guard<std::recursive_mutex> lock(observer_mutex);
    if (seq <= reported_seq_)
        return;   // a newer state was reported meanwhile
    reported_seq_ = seq;
    log("network status " + std::to_string(int(status)) + ": " + message);
    notify("on_network_status", [&](cores::zandoril::zandoril_observer* obs) { obs->on_network_status(status, message); });
}

// Called from another thread, this waits for a report_network() under way, so that report does not
// reach the old observer after the return.
void zandoril_network_sdk::impl::set_observer(cores::zandoril::zandoril_observer* next)
{
    std::lock_guard<std::recursive_mutex> lock(observer_mutex);
    observer.store(next);
}

std::string zandoril_network_sdk::impl::sign_of(const std::string& cmd, const char* body, size_t body_len) const
{
    auto opt = option();
    // Signed as sent, so that the peer computes the same signature.
    return sign(header_safe(opt->app_id), header_safe(cmd), body, body_len, opt->app_key);
}

// Body must be the very bytes that are sent, as the signature covers them. A caller that already
// has the signature uses signed_headers() instead.
std::vector<std::string> zandoril_network_sdk::impl::headers(peer_t peer, const std::string& cmd, const char* body,
                                                             size_t body_len, const std::string& token,
                                                             const std::string& query_access,
                                                             const std::string& query_device,
                                                             const char* content_type) const
{
    return signed_headers(peer, cmd, sign_of(cmd, body, body_len), token, query_access, query_device, content_type);
}

std::vector<std::string> zandoril_network_sdk::impl::signed_headers(peer_t peer, const std::string& cmd,
                                                                    const std::string& signature,
                                                                    const std::string& token,
                                                                    const std::string& query_access,
                                                                    const std::string& query_device,
                                                                    const char* content_type) const
{
    auto opt = option();
    std::vector<std::string> h;
    // Six common lines and at most four for the cloud.
    h.reserve(10);
    h.push_back(std::string("Content-Type: ") + content_type);
    h.push_back("X-Zr-Cmd: " + header_safe(cmd));
    h.push_back("X-Zr-App-Id: " + header_safe(opt->app_id));
    h.push_back("X-Zr-Sign: " + signature);
    h.push_back("X-Zr-Version: " + header_safe(opt->version));
    h.push_back("X-Zr-Lang: " + header_safe(opt->language));
    // The session cookie and access id go to the cloud only, the device token to a device only. So
    // token is ignored for CLOUD, and the two query ids for a device.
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

// True means that a readable envelope came back, not that the peer reported success: that is for
// the caller to see in the code. The three outputs may each be null.
bool zandoril_network_sdk::impl::call(http_request& request, response* resp, envelope* env_out, http_result* raw)
{
    // The time-out covers the reading of the reply as well.
    const auto deadline = request.timeout_ms > 0
        ? std::chrono::steady_clock::now() + std::chrono::milliseconds(request.timeout_ms)
        : deadline_t::max();
    std::unique_ptr<http_lane> lane = pool.acquire();
    http_result result;
    lane->perform(request, result);
    // Given back before the reply is parsed, so another thread can use the open connection
    // meanwhile.
    pool.release(std::move(lane));

    envelope env;
    response r;
    bool ok = false;
    std::string why;
    if (!result.answered) {
        r.info = result.error.empty() ? "no reply" : result.error;
    } else if (!parse_envelope(result.body, env, env_out != nullptr, &why, deadline)) {
        r.info = why + " (HTTP " + std::to_string(result.status) + ")";
    } else {
        r.code = env.code;
        r.info = env.info;
        // The text is moved out here, so a caller must take it from resp and not from env_out.
        r.data = std::move(env.data_text);
        r.cookie = result.cookie;
        ok = true;
    }
    // Path and command only: bodies, cookies and tokens stay out of the log.
    if (logging())
        log("request " + request.url.substr(0, request.url.find('?')) + " code " + std::to_string(r.code) + " sent "
            + std::to_string(request.body_len) + " B, got " + std::to_string(result.body.size()) + " B");
    // Moved only now, because the log line above still reads the body's size.
    if (raw)
        *raw = std::move(result);
    if (resp)
        *resp = std::move(r);
    if (env_out)
        *env_out = std::move(env);
    return ok;
}

bool zandoril_network_sdk::impl::device_call(const std::string& body, const std::string& cmd,
                                             const std::string& path, int timeout, response* resp)
{
    // A copy, so that address and token belong to the same route and base stays valid if
    // set_route() runs during the request.
    const route_t r = route();
    const std::string& base = r.base();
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
    // Not copied: body has to live until call() returns, which the caller's reference ensures.
    rq.body = body.data();
    rq.body_len = body.size();
    // timeout is in seconds: 5 gives 5000 ms. Zero or less gives 30 s, never an unlimited wait.
    rq.timeout_ms = timeout > 0 ? timeout * 1000L : 30000L;
    // Needed to tell a cancelled request from a failed one; a cancel says nothing about the
    // device.
    http_result raw;
    const bool ok = call(rq, resp, nullptr, &raw);
    // A reply that is not the device's envelope (a relay that cannot reach
    // it) counts as the device not answering.
    if (ok)
        heard_from_device();
    else if (!raw.cancelled)
        suspect_device();
    return ok;
}

// The handle serves only as a key and is not dereferenced. The map shares ownership of the
// transfer until release() or the destructor takes it out.
void zandoril_network_sdk::impl::adopt(const void* handle, std::shared_ptr<transfer_task> task)
{
    std::lock_guard<std::mutex> lock(tasks_mutex);
    tasks[handle] = std::move(task);
}

bool zandoril_network_sdk::impl::release(const void* handle)
{
    std::shared_ptr<transfer_task> task;
    {
        std::lock_guard<std::mutex> lock(tasks_mutex);
        auto it = tasks.find(handle);
        if (it == tasks.end())
            return false;   // not ours, or released before
        // Taken out under the lock, so of two threads releasing one handle only one gets the
        // transfer. halt() then runs without the lock, which the ending thread may need.
        task = std::move(it->second);
        tasks.erase(it);
    }
    // From another thread this waits for the transfer's thread; from inside
    // one of its callbacks it returns at once, and the thread, which holds the
    // transfer until it ends, unwinds without another callback.
    task->halt();
    return true;
}

void zandoril_network_sdk::impl::open_log(const std::string& path)
{
    std::lock_guard<std::mutex> lock(log_mutex);
    // The path is remembered even when opening it failed, so the same path is not tried again
    // until another one has been set.
    if (path == log_path_)
        return;
    log_file.reset();
    if (!path.empty()) {
        // Owner-only, like the client's own logs, and only a file of its
        // own: never through a link, never into a second name of another
        // file, never waiting on a FIFO.
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
        // Checks the descriptor, not the path, so the file examined is the one that will be
        // written.
        struct stat st {};
        if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || st.st_nlink != 1)) {
            ::close(fd);
            fd = -1;
        }
        if (fd >= 0) {
            // On success the stream owns the descriptor; on failure it is still ours to close.
            log_file.reset(::fdopen(fd, "a"));
            if (!log_file)
                ::close(fd);
        }
    }
    log_path_ = path;
}

// Lets callers skip building a line nobody writes. The file may be gone right after, so log()
// checks for itself.
bool zandoril_network_sdk::impl::logging() const
{
    std::lock_guard<std::mutex> lock(log_mutex);
    return log_file != nullptr;
}

void zandoril_network_sdk::impl::log(const std::string& line) const
{
    // Held until the line is flushed, so lines from several threads do not mix and open_log()
    // cannot close the file midway.
    std::lock_guard<std::mutex> lock(log_mutex);
    if (!log_file)
        return;
    const std::time_t now = std::time(nullptr);
    char stamp[32];
    std::tm tm_now {};
    localtime_r(&now, &tm_now);
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &tm_now);
    std::fprintf(log_file.get(), "%s netsdk: %s\n", stamp, line.c_str());
    // A line at a time: a crash must not take the last lines with it.
    std::fflush(log_file.get());
}

} // namespace plugins
} // namespace sdk

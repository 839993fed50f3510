// The push channel: a long-poll on the service, on a thread of its own.
#include "push_reader.h"
#include "sdk_impl.h"

#include "netsdk/json_number.h"

#include <json/json.h>

#include <algorithm>
#include <chrono>

namespace sdk {
namespace plugins {

using namespace netsdk_detail;

namespace {

const long kPollTimeoutMs = 35000;   // the server holds a poll up to 25 s
// A poll that fails, or comes back empty sooner than this, is followed by a
// pause that doubles from kFirstPauseMs to kLastPauseMs while it goes on.
const long long kHeldMs = 1000;
const long long kFirstPauseMs = 1000;
const long long kLastPauseMs = 30000;
// A poll that comes back with events sooner than kHeldMs is followed by a gap
// that doubles from kFirstGapMs to kLastGapMs while answers keep coming at
// once: a server that never holds a poll is not asked again and again.
const long long kFirstGapMs = 250;
const long long kLastGapMs = 8000;

} // namespace

void zandoril_network_sdk::impl::start_push()
{
    stop_push();
    if (option()->ws_url.empty())
        return;
    push.rearm();
    std::unique_ptr<http_lane> lane = pool.acquire();
    push.attach(lane.get());
    push.locked([&] { push_lane = std::move(lane); });
    push.start([this] { push_loop(); });
}

// The channel starts under the hold's lock, so that a shutdown on another
// thread either comes first (and nothing starts) or stops what started.
void zandoril_network_sdk::impl::request_push()
{
    std::lock_guard<std::mutex> lock(push_hold_mutex);
    if (push_shut)
        return;
    if (push_held) {
        push_asked = true;
        return;
    }
    start_push();
}

void zandoril_network_sdk::impl::hold_push()
{
    std::lock_guard<std::mutex> lock(push_hold_mutex);
    push_held = true;
}

void zandoril_network_sdk::impl::resume_push()
{
    std::lock_guard<std::mutex> lock(push_hold_mutex);
    const bool asked = push_held && push_asked && !push_shut;
    push_held = push_asked = false;
    if (asked)
        start_push();
}

void zandoril_network_sdk::impl::stop_push()
{
    push.stop();
    push.attach(nullptr);
    std::unique_ptr<http_lane> lane;
    push.locked([&] { lane = std::move(push_lane); });
    // Back to the pool, which keeps track of the lanes it handed out.
    pool.release(std::move(lane));
}

void zandoril_network_sdk::impl::push_loop()
{
    long long seq = 0;
    long long pause = 0;
    long long gap = 0;
    while (!push.stopping()) {
        const auto began = std::chrono::steady_clock::now();
        poll_t result = POLL_FAILED;
        try {
            result = push_once(seq);
        } catch (const std::exception& e) {
            // Whatever a reply makes throw fails that poll, never the process.
            log(std::string("push poll failed: ") + e.what());
        } catch (...) {
            log("push poll failed");
        }
        const bool held = std::chrono::steady_clock::now() - began >= std::chrono::milliseconds(kHeldMs);
        if (result == POLL_ABANDONED || (result != POLL_FAILED && held)) {
            pause = gap = 0;
            continue;
        }
        if (result == POLL_EVENTS) {
            pause = 0;
            gap = gap ? std::min(gap * 2, kLastGapMs) : kFirstGapMs;
            push.wait(gap, [] { return false; });
            continue;
        }
        // A server that answers at once, or not at all, is not polled in a tight loop.
        gap = 0;
        pause = pause ? std::min(pause * 2, kLastPauseMs) : kFirstPauseMs;
        push.wait(pause, [] { return false; });
    }
}

// One poll, and the delivery of the events it brought.
zandoril_network_sdk::impl::poll_t zandoril_network_sdk::impl::push_once(long long& seq)
{
    const unsigned generation = user_generation.load();
    auto opt = option();
    auto u = user();
    const std::string& base = opt->ws_url;
    http_request rq;
    rq.url = base + (base.find('?') == std::string::npos ? "?" : "&") + "accessId=" + url_escape(u->access_id)
        + "&since=" + std::to_string(seq);
    rq.headers = headers(CLOUD, "", nullptr, 0, std::string());
    rq.timeout_ms = kPollTimeoutMs;
    http_result result;
    push_lane->perform(rq, result);
    if (result.cancelled || generation != user_generation.load()) {
        if (!push.stopping())
            push_lane->rearm();   // cancelled for a change of account: poll again
        return POLL_ABANDONED;
    }
    std::vector<push_event> events;
    if (!result.answered || !read_push_reply(result.body, seq, events)) {
        log("push poll failed: " + (result.answered ? std::string("bad reply") : result.error));
        return POLL_FAILED;
    }
    using observer_t = cores::zandoril::zandoril_observer;
    for (const push_event& ev : events) {
        if (ev.kind == "status")
            notify("on_status", [&](observer_t* obs) { obs->on_status(ev.code, ev.message, 0); });
        else if (ev.kind == "ws")
            notify("on_ws_response", [&](observer_t* obs) { obs->on_ws_response(ev.data); });
    }
    const size_t count = events.size();
    log("push poll: " + std::to_string(count) + " events");
    return count ? POLL_EVENTS : POLL_EMPTY;
}

} // namespace plugins

namespace netsdk_detail {

bool read_push_reply(const std::string& body, long long& seq, std::vector<push_event>& events)
{
    envelope env;
    if (!parse_envelope(body, env) || env.code != 1 || !env.data.isObject())
        return false;
    long long next = 0;
    if (cores::protocol::json_int64(env.data["seq"], next))
        seq = next;
    const Json::Value& list = env.data["events"];
    if (!list.isArray())
        return true;
    for (const Json::Value& ev : list) {
        if (!ev.isObject())
            continue;
        push_event out;
        out.kind = json_text(ev, "kind");
        cores::protocol::json_int(ev["code"], out.code);
        out.message = json_text(ev, "message");
        out.data = json_text(ev, "data");
        events.push_back(std::move(out));
    }
    return true;
}

} // namespace netsdk_detail
} // namespace sdk

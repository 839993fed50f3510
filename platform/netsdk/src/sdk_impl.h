// Inner state of one library instance, shared by its calls, its transfers,
// its device watch and its push thread.
#pragma once

#include "background_loop.h"
#include "envelope.h"
#include "http_lane.h"
#include "lane_pool.h"
#include "worker_pool.h"
#include "netsdk/zandoril_network_sdk.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace sdk {
namespace netsdk_detail {

class transfer_task;

// The device connection as switch_device / extlink_device decided it, and as
// the device watch keeps it up to date.
struct device_route {
    bool connected = false;
    cores::zandoril::network_status status = cores::zandoril::NONE;   // the route device calls take
    std::string device_id;
    std::string lan_base;       // "http://ip:port", empty when unknown
    std::string upnp_base;      // the device's UPnP address, empty when unknown
    std::string relay_base;     // "<app_url>/relay/<device id>"
    std::string token;
    uint64_t generation = 0;    // changes with every change of route

    bool remote() const { return status == cores::zandoril::REMOTE_WAN; }
    // Where device calls go.
    const std::string& base() const;
    // Where the http_* transfers go: the local address the device answered on.
    const std::string& direct_base() const;
};

// Percent-encodes every byte but the unreserved ones.
std::string url_escape(const std::string& text);

} // namespace netsdk_detail

namespace plugins {

struct zandoril_network_sdk::impl {
    using option_t = cores::zandoril::zandoril_channel_option;
    using user_t = cores::model::user_info;
    using route_t = netsdk_detail::device_route;
    using status_t = cores::zandoril::network_status;

    enum peer_t { CLOUD, DEVICE };

    impl();
    ~impl();
    impl(const impl&) = delete;
    impl& operator=(const impl&) = delete;

    // Settings, swapped whole so that calls read a consistent copy.
    std::shared_ptr<const option_t> option() const;
    std::shared_ptr<const user_t> user() const;
    void set_option(const option_t& option);
    void set_user(const user_t& user);
    void set_language(const std::string& language);
    route_t route() const;

    // Headers of a library request. token is the device token (device peers),
    // query_access / query_device the X-Zr-Query-* values (cloud peers).
    std::vector<std::string> headers(peer_t peer, const std::string& cmd, const char* body, size_t body_len,
                                     const std::string& token, const std::string& query_access = std::string(),
                                     const std::string& query_device = std::string(),
                                     const char* content_type = "application/json") const;
    // The same with the body's X-Zr-Sign value computed before (sign_of).
    std::vector<std::string> signed_headers(peer_t peer, const std::string& cmd, const std::string& signature,
                                            const std::string& token, const std::string& query_access = std::string(),
                                            const std::string& query_device = std::string(),
                                            const char* content_type = "application/json") const;
    // X-Zr-Sign of a body sent with cmd; any thread.
    std::string sign_of(const std::string& cmd, const char* body, size_t body_len) const;

    // Runs a request on a pooled lane and reads the envelope into resp (and env
    // when given). False when nothing usable was answered (code -1).
    bool call(netsdk_detail::http_request& request, cores::protocol::response* resp,
              netsdk_detail::envelope* env = nullptr, netsdk_detail::http_result* raw = nullptr);

    // Device command helper: POST <base><path> with the current token.
    bool device_call(const std::string& body, const std::string& cmd, const std::string& path, int timeout,
                     cores::protocol::response* resp);

    // Connection (connection.cpp).
    bool connect_device(const cores::model::device_info& device, cores::protocol::response* resp);
    bool open_extlink(const cores::model::extlink_info& link, cores::protocol::response* resp);

    // Device watch (connection.cpp). A failed call or transfer, or a device
    // not heard from for heartbeat_seconds, makes the watch ping it; a device
    // that stops answering is reported, and its route changed or ended.
    void heard_from_device();
    void suspect_device();
    // A transfer made on the route of that generation received bytes: the
    // device still sends, however late it answers a ping. Any thread; cheap.
    void note_progress(uint64_t generation)
    {
        if (generation == live_generation.load(std::memory_order_relaxed))
            device_progress.fetch_add(1, std::memory_order_relaxed);
    }

    // on_network_status, after the library's own locks are let go. A report
    // is dropped when a newer state (a later seq) was reported meanwhile.
    void report_network(uint64_t seq, status_t status, const std::string& message);

    // Session callbacks run one at a time; set_observer waits for one under
    // way on another thread, so an observer taken away is not called after.
    void set_observer(cores::zandoril::zandoril_observer* next);
    template <typename F>
    void notify(const char* what, F&& f)
    {
        std::lock_guard<std::recursive_mutex> lock(observer_mutex);
        if (auto* obs = observer.load())
            guarded(what, [&] { f(obs); });
    }

    // Transfers, known by the handle given out to the caller, so that a
    // handle released twice or not ours is only looked up, never followed.
    void adopt(const void* handle, std::shared_ptr<netsdk_detail::transfer_task> task);
    bool release(const void* handle);
    // Transfer threads still at work, released or not; the instance waits for
    // them all before it goes.
    void transfer_thread_begins();
    void transfer_thread_ends();

    // Push channel (push_channel.cpp).
    void start_push();
    void stop_push();
    // init's start of the channel, unless hold_push() keeps it for resume_push().
    void request_push();
    void hold_push();
    void resume_push();

    // See zandoril_network_sdk::shutdown.
    void shutdown();

    // Calls an observer callback; whatever it throws stays here, with a log line.
    template <typename F>
    void guarded(const char* what, F&& f) const
    {
        try {
            f();
        } catch (const std::exception& e) {
            log(std::string("observer ") + what + " threw: " + e.what());
        } catch (...) {
            log(std::string("observer ") + what + " threw");
        }
    }

    bool logging() const;
    void log(const std::string& line) const;

    netsdk_detail::lane_pool pool;
    // Threads of the transfers; after pool, so that it goes first.
    netsdk_detail::worker_pool workers;
    std::atomic<cores::zandoril::zandoril_observer*> observer{nullptr};

private:
    // connection.cpp
    bool connect_locked(const cores::model::device_info& device, cores::protocol::response* resp,
                        status_t& status, std::string& message, uint64_t& seq);
    bool fetch_token(const cores::model::device_info& device, route_t& next, cores::protocol::response& out,
                     std::string& login_data);
    status_t find_route(const route_t& next, bool watched);
    bool ping(const route_t& route, const std::string& base, long timeout_ms, bool watched);
    bool open_extlink_locked(const cores::model::extlink_info& link, cores::protocol::response* resp,
                             uint64_t& seq);
    void watch_loop();
    bool watch_due();
    void check_device(const route_t& seen);
    bool still_answers(const route_t& seen);
    uint64_t still_current(const route_t& seen);

    // push_channel.cpp
    enum poll_t { POLL_EVENTS, POLL_EMPTY, POLL_ABANDONED, POLL_FAILED };
    void push_loop();
    poll_t push_once(long long& seq);

    // A new route; returns the seq of the state it stands for.
    uint64_t set_route(route_t route);
    uint64_t next_report_seq();
    void open_log(const std::string& path);

public:
    mutable std::mutex state_mutex;
    bool has_last_device = false;
    cores::model::device_info last_device;

private:
    std::shared_ptr<const option_t> option_;
    std::shared_ptr<const user_t> user_;
    route_t route_;
    uint64_t generation_ = 0;
    uint64_t report_seq_ = 0;
    std::mutex connect_mutex;   // one switch/reconnect/extlink at a time

    // Held while a session callback runs; recursive, as the observer may call
    // back in from its callback.
    std::recursive_mutex observer_mutex;
    uint64_t reported_seq_ = 0;

    std::mutex tasks_mutex;
    std::map<const void*, std::shared_ptr<netsdk_detail::transfer_task>> tasks;
    std::condition_variable threads_cv;   // with tasks_mutex
    int transfer_threads = 0;

    // Device watch thread; watch_suspect under its lock.
    netsdk_detail::background_loop watch;
    bool watch_suspect = false;
    std::atomic<long long> last_heard_ms{0};
    // Answers and received bytes of the device on the current route (its
    // generation, written under state_mutex), counted for the watch.
    std::atomic<uint64_t> device_progress{0};
    std::atomic<uint64_t> live_generation{0};

    // Push thread; push_lane under its lock.
    netsdk_detail::background_loop push;
    // Whether init's start of the channel waits for resume_push(), whether init
    // asked for it meanwhile, and whether the instance was shut down.
    std::mutex push_hold_mutex;
    bool push_held = false;
    bool push_asked = false;
    bool push_shut = false;
    std::unique_ptr<netsdk_detail::http_lane> push_lane;
    std::atomic<unsigned> user_generation{0};

    // Log file, opened once per path.
    mutable std::mutex log_mutex;
    std::unique_ptr<FILE, int (*)(FILE*)> log_file{nullptr, &std::fclose};
    std::string log_path_;
};

} // namespace plugins
} // namespace sdk

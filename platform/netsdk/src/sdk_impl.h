// Inner state of one library instance, shared by its calls, its transfers and
// its push thread.
#pragma once

#include "http_lane.h"
#include "lane_pool.h"
#include "netsdk/zandoril_network_sdk.h"

#include <json/value.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace sdk {
namespace netsdk_detail {

class transfer_task;

// The device connection as switch_device / extlink_device decided it.
struct device_route {
    bool connected = false;
    bool remote = false;        // device calls go through the relay
    std::string device_id;
    std::string lan_base;       // "http://ip:port", empty when unknown
    std::string relay_base;     // "<app_url>/relay/<device id>"
    std::string token;
};

// A parsed reply envelope.
struct envelope {
    int code = -1;
    std::string info;
    std::string data_text;
    Json::Value data;
};

// Reads {"code": int, "info": string, "data": any}. False when the text is not
// that envelope.
bool parse_envelope(const std::string& text, envelope& out);

// Percent-encodes every byte but the unreserved ones.
std::string url_escape(const std::string& text);

// Calls an observer callback; whatever it throws stays here.
template <typename F>
void guarded(F&& f)
{
    try {
        f();
    } catch (...) {
    }
}

} // namespace netsdk_detail

namespace plugins {

struct zandoril_network_sdk::impl {
    using option_t = cores::zandoril::zandoril_channel_option;
    using user_t = cores::model::user_info;
    using route_t = netsdk_detail::device_route;

    enum peer_t { CLOUD, DEVICE };

    impl();
    ~impl();

    // Settings, swapped whole so that calls read a consistent copy.
    std::shared_ptr<const option_t> option() const;
    std::shared_ptr<const user_t> user() const;
    void set_option(const option_t& option);
    void set_user(const user_t& user);
    route_t route() const;
    void set_route(const route_t& route);

    // Headers of a library request. token is the device token (device peers),
    // query_access / query_device the X-Zr-Query-* values (cloud peers).
    std::vector<std::string> headers(peer_t peer, const std::string& cmd, const char* body, size_t body_len,
                                     const std::string& token, const std::string& query_access = std::string(),
                                     const std::string& query_device = std::string(),
                                     const char* content_type = "application/json") const;

    // Runs a request on a pooled lane and reads the envelope into resp (and env
    // when given). False when nothing usable was answered (code -1).
    bool call(netsdk_detail::http_request& request, cores::protocol::response* resp,
              netsdk_detail::envelope* env = nullptr);

    // Device command helper: POST <base><path> with the current token.
    bool device_call(const std::string& body, const std::string& cmd, const std::string& path, int timeout,
                     cores::protocol::response* resp);

    bool connect_device(const cores::model::device_info& device, cores::protocol::response* resp);
    bool open_extlink(const cores::model::extlink_info& link, cores::protocol::response* resp);
    bool connect_locked(const cores::model::device_info& device, cores::protocol::response* resp,
                        cores::zandoril::network_status& status, std::string& message);
    bool open_extlink_locked(const cores::model::extlink_info& link, cores::protocol::response* resp);

    void notify_network(cores::zandoril::network_status status, const std::string& message);

    // Transfers, known by the handle given out to the caller, so that a
    // handle released twice or not ours is only looked up, never followed.
    void adopt(const void* handle, netsdk_detail::transfer_task* task);
    bool release(const void* handle);

    // Push channel.
    void start_push();
    void stop_push();
    void push_loop();

    bool logging() const;
    void log(const std::string& line) const;

    netsdk_detail::lane_pool pool;
    std::atomic<cores::zandoril::zandoril_observer*> observer{nullptr};

    mutable std::mutex state_mutex;
    std::shared_ptr<const option_t> option_;
    std::shared_ptr<const user_t> user_;
    route_t route_;
    bool has_last_device = false;
    cores::model::device_info last_device;
    std::mutex connect_mutex;   // one switch/reconnect/extlink at a time

    std::mutex tasks_mutex;
    std::map<const void*, netsdk_detail::transfer_task*> tasks;

    // Push thread.
    std::mutex push_mutex;
    std::condition_variable push_cv;
    bool push_stop = false;
    std::unique_ptr<netsdk_detail::http_lane> push_lane;
    std::thread push_thread;
    std::atomic<unsigned> user_generation{0};
    long push_retry_ms = 2000;

    mutable std::mutex log_mutex;
};

} // namespace plugins
} // namespace sdk

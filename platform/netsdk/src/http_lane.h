// One reusable HTTP channel of the library: a curl multi handle with one easy
// handle. Connections stay open in the multi handle between requests, so a lane
// taken again from the pool reuses them (keep-alive). A running request can be
// cancelled from another thread at once (the poll is woken up).
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

typedef void CURL;
typedef void CURLM;

namespace sdk {
namespace netsdk_detail {

struct http_request {
    enum method_t { GET, POST, PUT };
    method_t method = GET;
    std::string url;
    std::vector<std::string> headers;   // "Name: value"
    const char* body = nullptr;         // not copied; must live until perform returns
    size_t body_len = 0;
    long timeout_ms = 30000;            // whole request; 0: none
    long connect_timeout_ms = 5000;
    // Minimum speed: slower than low_speed_bytes per second (both directions
    // together) over low_speed_seconds ends the request. 0 in either: off.
    long low_speed_bytes = 0;
    long low_speed_seconds = 0;
};

struct http_result {
    bool answered = false;   // an HTTP reply arrived in full (any status)
    bool cancelled = false;
    long status = 0;
    long long content_length = -1;
    std::string body;        // only without a sink
    std::string cookie;      // X-Zr-Cookie, or the value of Set-Cookie: zr_session=
    std::string content_type;
    std::string content_range;
    std::string etag;        // ETag, as sent
    std::string error;       // transport error text when not answered
};

// Receives the body of a streamed reply. Returning false aborts the transfer.
class body_sink {
public:
    virtual ~body_sink() = default;
    // Called once before the first bytes (or not at all for an empty body)
    // with the reply's status, length and headers filled in.
    virtual bool begin(const http_result& head) = 0;
    virtual bool data(const char* bytes, size_t len) = 0;
    // Called when every byte that came so far has been handed to data(), before
    // the lane waits for more. Returning false aborts the transfer.
    virtual bool idle() { return true; }
};

class http_lane {
public:
    http_lane();
    ~http_lane();
    http_lane(const http_lane&) = delete;
    http_lane& operator=(const http_lane&) = delete;

    // False once the lane could not make its handles (no libcurl, no memory).
    bool valid() const { return !failed_.load(); }

    // Runs one request on the calling thread. Without a sink the body is kept in
    // result.body (bounded). Never throws.
    void perform(const http_request& request, http_result& result, body_sink* sink = nullptr);

    // Any thread: the running (or next) perform ends at once as cancelled.
    void cancel();
    // Clears a cancel before the lane is used again.
    void rearm() { cancel_.store(false); }

    // Extra trusted PEM bundle; empty: the system's store only.
    void set_ca_bundle(const std::string& path) { ca_bundle_ = path; }
    // The bundle named by ZANDORIL_CA_BUNDLE, or empty.
    static std::string ca_bundle_from_env();

private:
    struct easy_free {
        void operator()(CURL* e) const;
    };
    struct multi_free {
        void operator()(CURLM* m) const;
    };
    // The handles of the first request, made on its thread.
    bool ensure_handles();

    // Guards the making of the handles against a cancel from another thread.
    std::mutex handles_mutex_;
    // The multi handle goes last: the easy handle is never left on it.
    std::unique_ptr<CURLM, multi_free> multi_;
    std::unique_ptr<CURL, easy_free> easy_;
    std::atomic<bool> cancel_{false};
    std::atomic<bool> failed_{false};
    std::string ca_bundle_;
};

} // namespace netsdk_detail
} // namespace sdk

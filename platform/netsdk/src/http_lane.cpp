#include "http_lane.h"

#include "curl_api.h"
#include "envelope.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

namespace sdk {
namespace netsdk_detail {

namespace {

// Receive buffer for transfers: big chunks, few callbacks.
const long kTransferBuffer = 1024L * 1024L;
// Bodies from this size on (upload chunks) are handed to libcurl in pieces of
// up to kSendBuffer: a few read callbacks and sends per chunk instead of one
// per 64 KiB, libcurl's default.
const size_t kLargeBody = 256u * 1024u;
const long kSendBuffer = 1024L * 1024L;

// libcurl once a lane has its handles (it is loaded by then).
const curl_api* cu()
{
    return curl_api::get();
}

bool iequals_prefix(const char* data, size_t len, const char* name)
{
    const size_t n = std::strlen(name);
    if (len < n)
        return false;
    for (size_t i = 0; i < n; ++i) {
        char a = data[i];
        char b = name[i];
        if (a >= 'A' && a <= 'Z') a = char(a - 'A' + 'a');
        if (b >= 'A' && b <= 'Z') b = char(b - 'A' + 'a');
        if (a != b)
            return false;
    }
    return true;
}

std::string trimmed(const char* data, size_t len)
{
    size_t b = 0;
    size_t e = len;
    while (b < e && (data[b] == ' ' || data[b] == '\t'))
        ++b;
    while (e > b && (data[e - 1] == '\r' || data[e - 1] == '\n' || data[e - 1] == ' ' || data[e - 1] == '\t'))
        --e;
    return std::string(data + b, e - b);
}

struct call_state {
    CURL* easy = nullptr;
    http_result* result = nullptr;
    body_sink* sink = nullptr;
    bool begun = false;
    bool overflow = false;
    const char* body = nullptr;
    size_t body_len = 0;
    size_t body_pos = 0;
};

// The body is handed out by a read callback so that libcurl cannot send it a
// second time on its own: when a kept-alive connection closes after the body
// went out but before a reply, libcurl would retry on a new connection, and
// the peer may already have acted on the first copy.
size_t on_read(char* buffer, size_t size, size_t count, void* user)
{
    auto* st = static_cast<call_state*>(user);
    const size_t n = std::min(size * count, st->body_len - st->body_pos);
    if (n) {
        std::memcpy(buffer, st->body + st->body_pos, n);
        st->body_pos += n;
    }
    return n;
}

int on_seek(void* user, curl_off_t offset, int origin)
{
    auto* st = static_cast<call_state*>(user);
    if (origin == SEEK_SET && offset == 0 && st->body_pos == 0)
        return CURL_SEEKFUNC_OK;
    return CURL_SEEKFUNC_FAIL;
}

size_t on_header(char* data, size_t size, size_t count, void* user)
{
    auto* st = static_cast<call_state*>(user);
    const size_t len = size * count;
    http_result& r = *st->result;
    if (iequals_prefix(data, len, "HTTP/")) {
        // A new status line (after an interim reply): forget earlier headers.
        r.cookie.clear();
        r.content_type.clear();
        r.content_range.clear();
        r.etag.clear();
    } else if (iequals_prefix(data, len, "x-zr-cookie:")) {
        r.cookie = trimmed(data + 12, len - 12);
    } else if (iequals_prefix(data, len, "set-cookie:")) {
        std::string v = trimmed(data + 11, len - 11);
        if (v.compare(0, 11, "zr_session=") == 0 && r.cookie.empty()) {
            v = v.substr(11);
            r.cookie = v.substr(0, v.find(';'));
        }
    } else if (iequals_prefix(data, len, "content-type:")) {
        r.content_type = trimmed(data + 13, len - 13);
    } else if (iequals_prefix(data, len, "content-range:")) {
        r.content_range = trimmed(data + 14, len - 14);
    } else if (iequals_prefix(data, len, "etag:")) {
        r.etag = trimmed(data + 5, len - 5);
    }
    return len;
}

size_t on_write(char* data, size_t size, size_t count, void* user)
{
    auto* st = static_cast<call_state*>(user);
    const size_t len = size * count;
    if (st->sink) {
        if (!st->begun) {
            st->begun = true;
            curl_off_t cl = -1;
            cu()->easy_getinfo(st->easy, CURLINFO_RESPONSE_CODE, &st->result->status);
            cu()->easy_getinfo(st->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &cl);
            st->result->content_length = static_cast<long long>(cl);
            if (!st->sink->begin(*st->result))
                return 0;
        }
        return st->sink->data(data, len) ? len : 0;
    }
    // A body kept whole is an envelope: refused as soon as it is too large,
    // by its announced length or by what came.
    curl_off_t announced = -1;
    if (st->result->body.empty())
        cu()->easy_getinfo(st->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
    if (announced > static_cast<curl_off_t>(kMaxEnvelopeBytes) || st->result->body.size() + len > kMaxEnvelopeBytes) {
        st->overflow = true;
        return 0;
    }
    st->result->body.append(data, len);
    return len;
}

// Options of one request: peer checks, time-outs, minimum speed.
void set_options(CURL* e, const http_request& rq, const std::string& ca_bundle, bool transfer, char* errbuf)
{
    cu()->easy_setopt(e, CURLOPT_URL, rq.url.c_str());
    cu()->easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    cu()->easy_setopt(e, CURLOPT_ERRORBUFFER, errbuf);
    // Addresses come from devices and links: only web schemes, no redirects.
    cu()->easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    cu()->easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    cu()->easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    cu()->easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!ca_bundle.empty())
        cu()->easy_setopt(e, CURLOPT_CAINFO, ca_bundle.c_str());
    cu()->easy_setopt(e, CURLOPT_TCP_KEEPALIVE, 1L);
    cu()->easy_setopt(e, CURLOPT_TCP_NODELAY, 1L);
    if (rq.timeout_ms > 0)
        cu()->easy_setopt(e, CURLOPT_TIMEOUT_MS, rq.timeout_ms);
    long connect_ms = rq.connect_timeout_ms > 0 ? rq.connect_timeout_ms : 5000;
    if (rq.timeout_ms > 0 && rq.timeout_ms < connect_ms)
        connect_ms = rq.timeout_ms;
    cu()->easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, connect_ms);
    if (rq.low_speed_bytes > 0 && rq.low_speed_seconds > 0) {
        cu()->easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, rq.low_speed_bytes);
        cu()->easy_setopt(e, CURLOPT_LOW_SPEED_TIME, rq.low_speed_seconds);
    }
    if (transfer)
        cu()->easy_setopt(e, CURLOPT_BUFFERSIZE, kTransferBuffer);
}

// The method, the body handed out by on_read, and the reply callbacks.
void set_exchange(CURL* e, const http_request& rq, call_state& st)
{
    switch (rq.method) {
    case http_request::GET:
        cu()->easy_setopt(e, CURLOPT_HTTPGET, 1L);
        break;
    case http_request::POST:
    case http_request::PUT:
        st.body = rq.body;
        st.body_len = rq.body ? rq.body_len : 0;
        cu()->easy_setopt(e, CURLOPT_POST, 1L);
        cu()->easy_setopt(e, CURLOPT_READFUNCTION, &on_read);
        cu()->easy_setopt(e, CURLOPT_READDATA, &st);
        cu()->easy_setopt(e, CURLOPT_SEEKFUNCTION, &on_seek);
        cu()->easy_setopt(e, CURLOPT_SEEKDATA, &st);
        cu()->easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(st.body_len));
        if (rq.method == http_request::PUT)
            cu()->easy_setopt(e, CURLOPT_CUSTOMREQUEST, "PUT");
        if (st.body_len >= kLargeBody)
            cu()->easy_setopt(e, CURLOPT_UPLOAD_BUFFERSIZE, kSendBuffer);
        break;
    }
    cu()->easy_setopt(e, CURLOPT_HEADERFUNCTION, &on_header);
    cu()->easy_setopt(e, CURLOPT_HEADERDATA, &st);
    cu()->easy_setopt(e, CURLOPT_WRITEFUNCTION, &on_write);
    cu()->easy_setopt(e, CURLOPT_WRITEDATA, &st);
}

struct slist_free {
    void operator()(curl_slist* list) const { cu()->slist_free_all(list); }
};
using header_list = std::unique_ptr<curl_slist, slist_free>;

// The request's headers, and none of curl's "100-continue" round trip before
// bodies. Null when memory ran out.
header_list make_headers(const std::vector<std::string>& lines)
{
    header_list list;
    auto add = [&list](const char* line) {
        curl_slist* grown = cu()->slist_append(list.get(), line);
        if (!grown)
            return false;
        list.release();
        list.reset(grown);
        return true;
    };
    for (const std::string& line : lines)
        if (!add(line.c_str()))
            return header_list();
    return add("Expect:") ? std::move(list) : header_list();
}

// Runs the easy handle on the multi handle until it is done or cancel is
// set; the handle is taken off the multi handle again in every case.
CURLcode drive(CURLM* multi, CURL* e, body_sink* sink, const std::atomic<bool>& cancel, bool& cancelled)
{
    if (cu()->multi_add_handle(multi, e) != CURLM_OK)
        return CURLE_FAILED_INIT;
    CURLcode rc = CURLE_OK;
    for (;;) {
        int running = 0;
        if (cu()->multi_perform(multi, &running) != CURLM_OK) {
            rc = CURLE_FAILED_INIT;
            break;
        }
        bool done = running == 0;
        int queued = 0;
        while (CURLMsg* msg = cu()->multi_info_read(multi, &queued)) {
            if (msg->msg == CURLMSG_DONE && msg->easy_handle == e) {
                rc = msg->data.result;
                done = true;
            }
        }
        if (done)
            break;
        if (sink && !sink->idle()) {
            rc = CURLE_WRITE_ERROR;
            break;
        }
        if (!cancel.load())
            cu()->multi_poll(multi, nullptr, 0, 1000, nullptr);
        if (cancel.load()) {
            cancelled = true;
            break;
        }
    }
    cu()->multi_remove_handle(multi, e);
    return rc;
}

} // namespace

std::string http_lane::ca_bundle_from_env()
{
    const char* env = std::getenv("ZANDORIL_CA_BUNDLE");
    return std::string(env ? env : "");
}

void http_lane::easy_free::operator()(CURL* e) const
{
    cu()->easy_cleanup(e);
}

void http_lane::multi_free::operator()(CURLM* m) const
{
    cu()->multi_cleanup(m);
}

// No handles yet: libcurl is loaded by the first request, on the thread that
// makes it.
http_lane::http_lane() = default;

http_lane::~http_lane() = default;

bool http_lane::ensure_handles()
{
    std::lock_guard<std::mutex> lock(handles_mutex_);
    if (multi_ && easy_)
        return true;
    const curl_api* api = curl_api::get();
    if (api) {
        multi_.reset(api->multi_init());
        easy_.reset(api->easy_init());
    }
    if (multi_ && easy_)
        return true;
    failed_.store(true);
    return false;
}

void http_lane::cancel()
{
    cancel_.store(true);
    std::lock_guard<std::mutex> lock(handles_mutex_);
    if (multi_)
        cu()->multi_wakeup(multi_.get());
}

void http_lane::perform(const http_request& rq, http_result& res, body_sink* sink)
{
    res = http_result();
    if (!ensure_handles()) {
        const std::string why = curl_api_error();
        res.error = why.empty() ? "no transport" : "no transport: " + why;
        return;
    }
    if (cancel_.load()) {
        res.cancelled = true;
        res.error = "cancelled";
        return;
    }
    CURL* e = easy_.get();
    cu()->easy_reset(e);
    call_state st;
    st.easy = e;
    st.result = &res;
    st.sink = sink;
    char errbuf[CURL_ERROR_SIZE] = {0};
    set_options(e, rq, ca_bundle_, sink != nullptr, errbuf);
    set_exchange(e, rq, st);
    const header_list headers = make_headers(rq.headers);
    if (!headers) {
        res.error = "out of memory";
        return;
    }
    cu()->easy_setopt(e, CURLOPT_HTTPHEADER, headers.get());
    const CURLcode rc = drive(multi_.get(), e, sink, cancel_, res.cancelled);
    // Nothing may point at this call's stack once it returns.
    cu()->easy_setopt(e, CURLOPT_ERRORBUFFER, static_cast<char*>(nullptr));
    cu()->easy_setopt(e, CURLOPT_HTTPHEADER, static_cast<curl_slist*>(nullptr));
    if (res.cancelled) {
        res.error = "cancelled";
        return;
    }
    cu()->easy_getinfo(e, CURLINFO_RESPONSE_CODE, &res.status);
    curl_off_t cl = -1;
    cu()->easy_getinfo(e, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &cl);
    res.content_length = static_cast<long long>(cl);
    if (rc == CURLE_OK)
        res.answered = true;
    else if (st.overflow)
        res.error = "reply too large";
    else
        res.error = errbuf[0] ? errbuf : cu()->easy_strerror(rc);
}

} // namespace netsdk_detail
} // namespace sdk

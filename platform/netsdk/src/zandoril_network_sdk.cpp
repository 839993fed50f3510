/*
 * Forwards the public calls to the implementation object d_ and turns exceptions from the calls
 * that can fail into a log line and a failure result. Requests to the cloud are put together here
 * and sent with d_->call(), while requests to a device and connecting to one are left to d_.
 * Transfers are built from one copy of the current route: the task is handed to d_ to keep, and
 * the caller gets a bare pointer that goes back through release_download() or release_upload().
 */
#include "netsdk/zandoril_network_sdk.h"

#include "sdk_impl.h"
#include "download_task.h"
#include "upload_task.h"

#include <exception>
#include <memory>

namespace sdk {
namespace plugins {

using namespace netsdk_detail;
using cores::protocol::response;

namespace {

// What an exception that stops a call says, for the log.
std::string what_of(const std::exception_ptr& error)
{
    // An exception_ptr cannot be looked into directly, so it is thrown again to sort it by type.
    // Something not derived from std::exception carries no text to show.
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

// Nothing thrown inside (allocation, JSON) leaves the library: a failed call,
// and a log line.
template <typename F>
bool no_throw(zandoril_network_sdk::impl* d, const char* call, response* resp, F&& f)
{
    try {
        return f();
    } catch (...) {
        d->log(std::string(call) + " failed: " + what_of(std::current_exception()));
        // The response is reset whole before the text is set, so that fields filled in before the
        // exception do not reach the caller next to a false result. A null resp is allowed and
        // leaves only the log line.
        if (resp) {
            *resp = response();
            resp->info = "internal error";
        }
        return false;
    }
}

} // namespace

zandoril_network_sdk::zandoril_network_sdk() : d_(new impl()) {}

zandoril_network_sdk::~zandoril_network_sdk() = default;

std::string zandoril_network_sdk::version()
{
    return "zandoril-netsdk 1.0";
}

int zandoril_network_sdk::init(const cores::zandoril::zandoril_channel_option& option)
{
    try {
        // The option is stored before the push is requested. An exception from either step gives
        // -1, and nothing here takes back an option that was already stored.
        d_->set_option(option);
        d_->request_push();
        return 0;
    } catch (...) {
        d_->log("init failed: " + what_of(std::current_exception()));
        return -1;
    }
}

void zandoril_network_sdk::hold_push()
{
    d_->hold_push();
}

void zandoril_network_sdk::resume_push()
{
    // There is no result to carry a failure, so the caller cannot tell that resuming failed; only
    // the log shows it.
    try {
        d_->resume_push();
    } catch (...) {
        d_->log("resume_push failed: " + what_of(std::current_exception()));
    }
}

void zandoril_network_sdk::shutdown()
{
    try {
        d_->shutdown();
    } catch (...) {
        d_->log("shutdown failed: " + what_of(std::current_exception()));
    }
}

void zandoril_network_sdk::set_observer(cores::zandoril::zandoril_observer* observer)
{
    d_->set_observer(observer);
}

void zandoril_network_sdk::set_user_info(const cores::model::user_info& user)
{
    try {
        d_->set_user(user);
    } catch (...) {
        d_->log("set_user_info failed: " + what_of(std::current_exception()));
    }
}

void zandoril_network_sdk::set_language(const std::string& language)
{
    try {
        d_->set_language(language);
    } catch (...) {
        d_->log("set_language failed: " + what_of(std::current_exception()));
    }
}

bool zandoril_network_sdk::http_req(const std::string& body, const std::string& cmd, const std::string& access_id,
                                    const std::string& device_id, const std::string& path, int timeout,
                                    response* resp)
{
    return no_throw(d_.get(), "http_req", resp, [&] {
        http_request rq;
        rq.method = http_request::POST;
        rq.url = d_->option()->app_url + path;
        // rq borrows the bytes of body without copying them, which holds because body outlives
        // this call. Pointer and length are set before the headers are made, since headers() is
        // given both.
        rq.body = body.data();
        rq.body_len = body.size();
        rq.headers = d_->headers(impl::CLOUD, cmd, rq.body, rq.body_len, std::string(), access_id, device_id);
        // The timeout comes in seconds: 5 becomes 5000 ms, while 0 or a negative value gives the
        // default of 30000 ms.
        rq.timeout_ms = timeout > 0 ? timeout * 1000L : 30000L;
        return d_->call(rq, resp);
    });
}

bool zandoril_network_sdk::http_get(const std::string& extra, const std::string& cmd, const std::string& path,
                                    response* resp)
{
    return no_throw(d_.get(), "http_get", resp, [&] {
        http_request rq;
        rq.method = http_request::GET;
        rq.url = d_->option()->app_url + path;
        // extra is appended as it stands, so the caller has to escape it. With extra "b=2", the
        // path "/list" becomes "/list?b=2" and "/list?a=1" becomes "/list?a=1&b=2".
        if (!extra.empty())
            rq.url += (path.find('?') == std::string::npos ? "?" : "&") + extra;
        rq.headers = d_->headers(impl::CLOUD, cmd, nullptr, 0, std::string());
        rq.timeout_ms = 30000;
        return d_->call(rq, resp);
    });
}

bool zandoril_network_sdk::api_req(const std::string& body, const std::string& cmd, const std::string& path,
                                   int timeout, response* resp)
{
    return no_throw(d_.get(), "api_req", resp, [&] { return d_->device_call(body, cmd, path, timeout, resp); });
}

bool zandoril_network_sdk::switch_device(const cores::model::device_info& device, response* resp)
{
    return no_throw(d_.get(), "switch_device", resp, [&] {
        {
            // The device is remembered before the attempt, so reconnect_device() can try it again
            // even when this connect fails. The lock covers only the copy and is free again before
            // connect_device() runs.
            std::lock_guard<std::mutex> lock(d_->state_mutex);
            d_->last_device = device;
            d_->has_last_device = true;
        }
        return d_->connect_device(device, resp);
    });
}

bool zandoril_network_sdk::reconnect_device(response* resp)
{
    return no_throw(d_.get(), "reconnect_device", resp, [&] {
        // A copy taken under the lock, so that connecting neither holds state_mutex nor sees a
        // switch_device() on another thread change the device halfway.
        cores::model::device_info device;
        {
            std::lock_guard<std::mutex> lock(d_->state_mutex);
            if (!d_->has_last_device) {
                if (resp) {
                    *resp = response();
                    resp->info = "no device to reconnect";
                }
                return false;
            }
            device = d_->last_device;
        }
        return d_->connect_device(device, resp);
    });
}

bool zandoril_network_sdk::extlink_device(const cores::model::extlink_info& link, response* resp)
{
    return no_throw(d_.get(), "extlink_device", resp, [&] { return d_->open_extlink(link, resp); });
}

namespace {

// URL of a download, or empty when it cannot be formed.
std::string download_url(const std::string& base, const cores::model::down_file_info& info)
{
    // Types 0 and 1 are fetched from the device and need its base address; type 3 brings a
    // complete URL and ignores base. Another type gives an empty string, which make_download()
    // turns into a null handle.
    switch (info.type) {
    case 0: {
        if (base.empty())
            return std::string();
        std::string url = base + "/netsdk/file?id=" + std::to_string(info.file_id) + "&kind="
            + std::to_string(info.kind) + "&category=" + std::to_string(info.file_category)
            + "&owner=" + url_escape(info.owner) + "&md5=" + url_escape(info.file_md5);
        // The share code goes along only when there is a share id; a code without an id is
        // dropped.
        if (!info.share_id.empty())
            url += "&shareId=" + url_escape(info.share_id) + "&code=" + url_escape(info.share_code);
        return url;
    }
    case 1:
        if (base.empty())
            return std::string();
        return base + "/netsdk/file?path=" + info.path + "&url=" + url_escape(info.url);
    case 3:
        return info.url;
    default:
        return std::string();
    }
}

} // namespace

static cores::zandoril::download* make_download(zandoril_network_sdk::impl* d,
                                                const cores::model::down_file_info& info,
                                                cores::zandoril::download_observer* observer, bool lan,
                                                bool stream)
{
    try {
        if (!observer)
            return nullptr;
        // Read once and kept as a copy, so that the base address, the token and the generation
        // belong to the same route even if the device changes meanwhile.
        const device_route route = d->route();
        std::string base;
        // Without a connected route base stays empty, which stops types 0 and 1 in download_url()
        // but lets type 3 through, as it does not need the device.
        if (info.type != 3 && route.connected)
            base = lan ? route.direct_base() : route.relay_base;
        const std::string url = download_url(base, info);
        if (url.empty())
            return nullptr;
        // Type 3 goes out with no headers from here, so the device's token is not sent to whatever
        // host info.url names.
        std::vector<std::string> headers;
        if (info.type != 3)
            headers = d->headers(zandoril_network_sdk::impl::DEVICE, "", nullptr, 0, route.token);
        auto task = std::make_shared<download_task>(d, info, observer, url, std::move(headers), stream, info.type != 3,
                                                    route.generation);
        // Taken before the move: within the adopt() call the order in which arguments are
        // evaluated is not fixed, and a moved-from task would give null. The same pointer later
        // identifies the task in release().
        cores::zandoril::download* handle = task.get();
        d->adopt(handle, std::move(task));
        return handle;
    } catch (...) {
        d->log("a transfer could not be made: " + what_of(std::current_exception()));
        return nullptr;
    }
}

cores::zandoril::download* zandoril_network_sdk::http_download(const cores::model::down_file_info& info,
                                                               cores::zandoril::download_observer* observer)
{
    // The flags are lan and stream. lan picks the route's direct base, as both http_ downloads do,
    // while the p2p_ ones pass false for the relay base; stream is handed on to the task.
    return make_download(d_.get(), info, observer, true, false);
}

cores::zandoril::download* zandoril_network_sdk::p2p_download(const cores::model::down_file_info& info,
                                                              cores::zandoril::download_observer* observer)
{
    return make_download(d_.get(), info, observer, false, false);
}

cores::zandoril::download* zandoril_network_sdk::http_download_stream(const cores::model::down_file_info& info,
                                                                      cores::zandoril::download_observer* observer)
{
    return make_download(d_.get(), info, observer, true, true);
}

cores::zandoril::download* zandoril_network_sdk::p2p_download_stream(const cores::model::down_file_info& info,
                                                                     cores::zandoril::download_observer* observer)
{
    return make_download(d_.get(), info, observer, false, true);
}

void zandoril_network_sdk::release_download(cores::zandoril::download* task)
{
    // Null is accepted, so the result of a download that could not be made can be released without
    // a check.
    if (task)
        d_->release(task);
}

static cores::zandoril::upload* make_upload(zandoril_network_sdk::impl* d, const cores::model::up_file_info& info,
                                            cores::zandoril::upload_observer* observer, bool lan)
{
    try {
        if (!observer)
            return nullptr;
        const device_route route = d->route();
        // An upload has no counterpart to the type 3 download: it goes to the device, so without a
        // connected route there is nothing to make.
        if (!route.connected)
            return nullptr;
        const std::string base = lan ? route.direct_base() : route.relay_base;
        // A connected route may still lack the kind of address asked for, for example a relay base
        // when only the direct one is known.
        if (base.empty())
            return nullptr;
        // The task gets the token and not finished headers, because it sends several requests,
        // each with its own body and signature.
        auto task = std::make_shared<upload_task>(d, info, observer, base, route.token);
        cores::zandoril::upload* handle = task.get();
        d->adopt(handle, std::move(task));
        return handle;
    } catch (...) {
        d->log("a transfer could not be made: " + what_of(std::current_exception()));
        return nullptr;
    }
}

cores::zandoril::upload* zandoril_network_sdk::http_upload(const cores::model::up_file_info& info,
                                                           cores::zandoril::upload_observer* observer)
{
    return make_upload(d_.get(), info, observer, true);
}

cores::zandoril::upload* zandoril_network_sdk::p2p_upload(const cores::model::up_file_info& info,
                                                          cores::zandoril::upload_observer* observer)
{
    return make_upload(d_.get(), info, observer, false);
}

void zandoril_network_sdk::release_upload(cores::zandoril::upload* task)
{
    if (task)
        d_->release(task);
}

} // namespace plugins
} // namespace sdk

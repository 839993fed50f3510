#include "transfer_task.h"

#include "netsdk/req_proto.h"

#include <json/json.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sdk {
namespace netsdk_detail {

namespace {

using cores::zandoril::DOWNLOAD_FINISHED;
using cores::zandoril::TRANSFER_FAILED;
using cores::zandoril::UPLOAD_FINISHED;

// Error codes of failures on this computer (not from a peer).
const int kTransportError = -1;
const int kLocalFileError = -2;

const size_t kChunk = 1024u * 1024u;
// A JSON reply in place of file bytes is held back up to this size to see
// whether it is an envelope.
const size_t kMaxHeldReply = 64u * 1024u;
// A transfer that receives nothing for this long is given up.
const long kStallSeconds = 30;

bool write_all(int fd, const char* p, size_t len)
{
    while (len > 0) {
        const ssize_t n = ::write(fd, p, len);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        len -= static_cast<size_t>(n);
    }
    return true;
}

bool read_all_at(int fd, char* p, size_t len, off_t at)
{
    while (len > 0) {
        const ssize_t n = ::pread(fd, p, len, at);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0)
            return false;   // the file is shorter than announced
        p += n;
        at += n;
        len -= static_cast<size_t>(n);
    }
    return true;
}

bool is_json(const std::string& content_type)
{
    return content_type.compare(0, 16, "application/json") == 0;
}

} // namespace

// ---------------------------------------------------------------- transfer_task

transfer_task::~transfer_task()
{
    halt();
}

bool transfer_task::launch()
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (started_ || halted_.load())
        return false;
    try {
        thread_ = std::thread([this] {
            try {
                run();
            } catch (...) {
                // Nothing leaves a transfer thread.
            }
        });
    } catch (...) {
        return false;
    }
    started_ = true;
    return true;
}

void transfer_task::halt()
{
    std::thread::id worker;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        halted_.store(true);
        if (active_lane_)
            active_lane_->cancel();
        worker = thread_.get_id();
    }
    if (worker == std::this_thread::get_id())
        return;   // stop() from inside a callback: the thread ends by itself
    if (thread_.joinable())
        thread_.join();
}

void transfer_task::perform(const http_request& request, http_result& result, body_sink* sink)
{
    std::unique_ptr<http_lane> lane = owner_->pool.acquire();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (halted_.load()) {
            result = http_result();
            result.cancelled = true;
            owner_->pool.release(std::move(lane));
            return;
        }
        active_lane_ = lane.get();
    }
    lane->perform(request, result, sink);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        active_lane_ = nullptr;
    }
    owner_->pool.release(std::move(lane));
}

bool transfer_task::claim_final()
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (halted_.load() || final_claimed_)
        return false;
    final_claimed_ = true;
    return true;
}

// ---------------------------------------------------------------- download_task

download_task::download_task(plugins::zandoril_network_sdk::impl* owner, const cores::model::down_file_info& info,
                             cores::zandoril::download_observer* observer, std::string url,
                             std::vector<std::string> headers, bool stream)
    : transfer_task(owner),
      info_(info),
      observer_(observer),
      url_(std::move(url)),
      headers_(std::move(headers)),
      stream_(stream)
{
}

download_task::~download_task()
{
    halt();
    if (fd_ >= 0)
        ::close(fd_);
}

bool download_task::start()
{
    offset_ = info_.offset > 0 ? info_.offset : 0;
    if (!stream_ && fd_ < 0) {
        if (info_.save_path.empty())
            return false;
        fd_ = ::open(info_.save_path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
        if (fd_ < 0)
            return false;
        // Resume only from bytes the file really holds: a shorter file would
        // otherwise get a hole of zeros in front of the new bytes.
        struct stat st {};
        if (::fstat(fd_, &st) == 0 && st.st_size < offset_)
            offset_ = st.st_size;
        if (::ftruncate(fd_, offset_) != 0 || ::lseek(fd_, offset_, SEEK_SET) != offset_) {
            ::close(fd_);
            fd_ = -1;
            return false;
        }
    }
    done_ = offset_;
    return launch();
}

bool download_task::begin(long status, long long content_length, const std::string& content_type)
{
    if (status != 200 && status != 206) {
        held_ = true;   // an error reply: keep it to read its code
        return true;
    }
    if (status == 200 && offset_ > 0) {
        // The peer ignored the range and sends the whole file: pass over the
        // bytes before the offset.
        skip_ = offset_;
        total_ = content_length;
    } else {
        total_ = content_length >= 0 ? offset_ + content_length : -1;
    }
    body_ok_ = true;
    held_ = is_json(content_type);
    return true;
}

bool download_task::data(const char* bytes, size_t len)
{
    if (halted())
        return false;
    if (held_) {
        if (held_body_.size() + len <= kMaxHeldReply) {
            held_body_.append(bytes, len);
            return true;
        }
        if (!body_ok_)
            return true;   // an oversized error reply: its status is enough
        // Too long for an envelope: these are file bytes after all.
        held_ = false;
        std::string pending;
        pending.swap(held_body_);
        if (!deliver(pending.data(), pending.size()))
            return false;
    }
    return deliver(bytes, len);
}

bool download_task::deliver(const char* bytes, size_t len)
{
    if (skip_ > 0) {
        const size_t n = static_cast<size_t>(std::min<long long>(skip_, static_cast<long long>(len)));
        skip_ -= static_cast<long long>(n);
        bytes += n;
        len -= n;
    }
    if (len == 0)
        return true;
    if (stream_) {
        const long long at = done_;
        done_ += static_cast<long long>(len);
        guarded([&] { observer_->on_stream(bytes, static_cast<long long>(len), at); });
    } else {
        if (!write_all(fd_, bytes, len)) {
            write_failed_ = true;
            return false;
        }
        done_ += static_cast<long long>(len);
    }
    if (!halted())
        guarded([&] { observer_->on_progress(total_, done_); });
    return !halted();
}

void download_task::finish(int status, const std::string& message, int err)
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!claim_final())
        return;
    guarded([&] { observer_->on_status(status, message, err); });
}

void download_task::run()
{
    http_request rq;
    rq.method = http_request::GET;
    rq.url = url_;
    rq.headers = headers_;
    if (offset_ > 0)
        rq.headers.push_back("Range: bytes=" + std::to_string(offset_) + "-");
    rq.timeout_ms = 0;
    rq.stall_seconds = kStallSeconds;
    http_result result;
    perform(rq, result, this);
    if (result.cancelled || halted())
        return;
    if (write_failed_) {
        finish(TRANSFER_FAILED, "cannot write the file", kLocalFileError);
        return;
    }
    if (!result.answered) {
        finish(TRANSFER_FAILED, result.error, kTransportError);
        return;
    }
    if (result.status != 200 && result.status != 206) {
        envelope env;
        if (parse_envelope(held_body_, env))
            finish(TRANSFER_FAILED, env.info, env.code);
        else
            finish(TRANSFER_FAILED, "HTTP " + std::to_string(result.status), static_cast<int>(result.status));
        return;
    }
    if (held_) {
        envelope env;
        if (parse_envelope(held_body_, env)) {
            finish(TRANSFER_FAILED, env.info, env.code);
            return;
        }
        // A small JSON file: its bytes are the content.
        held_ = false;
        std::string pending;
        pending.swap(held_body_);
        if (!deliver(pending.data(), pending.size())) {
            if (write_failed_)
                finish(TRANSFER_FAILED, "cannot write the file", kLocalFileError);
            return;
        }
    }
    if (!body_ok_) {
        // An empty body: nothing to write, the range is complete.
        total_ = offset_;
        guarded([&] { observer_->on_progress(total_, done_); });
    }
    if (halted())
        return;
    finish(DOWNLOAD_FINISHED, "", 0);
}

// ---------------------------------------------------------------- upload_task

upload_task::upload_task(plugins::zandoril_network_sdk::impl* owner, const cores::model::up_file_info& info,
                         cores::zandoril::upload_observer* observer, std::string base, std::string token)
    : transfer_task(owner), info_(info), observer_(observer), base_(std::move(base)), token_(std::move(token))
{
}

upload_task::~upload_task()
{
    halt();
    if (fd_ >= 0)
        ::close(fd_);
}

bool upload_task::start()
{
    if (fd_ < 0) {
        fd_ = ::open(info_.local_path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd_ < 0)
            return false;
    }
    return launch();
}

void upload_task::fail(const std::string& message, int err)
{
    if (!claim_final())
        return;
    guarded([&] { observer_->on_status(TRANSFER_FAILED, message, err); });
}

bool upload_task::request(const std::string& path, http_request::method_t method, const char* body, size_t len,
                          const char* content_type, long timeout_ms, envelope& env, std::string& error)
{
    http_request rq;
    rq.method = method;
    rq.url = base_ + path;
    rq.body = body;
    rq.body_len = len;
    rq.headers = owner_->headers(plugins::zandoril_network_sdk::impl::DEVICE, "", body, len, token_, std::string(),
                                 std::string(), content_type);
    rq.timeout_ms = timeout_ms;
    rq.stall_seconds = kStallSeconds;
    http_result result;
    perform(rq, result);
    if (result.cancelled)
        return false;
    if (!result.answered) {
        error = result.error;
        return false;
    }
    if (!parse_envelope(result.body, env)) {
        error = "reply is not an envelope (HTTP " + std::to_string(result.status) + ")";
        return false;
    }
    return true;
}

void upload_task::run()
{
    const long long size = info_.file_size > 0 ? info_.file_size : 0;
    Json::Value body(Json::objectValue);
    body["taskId"] = info_.task_id;
    body["fileName"] = info_.file_name;
    body["fileSize"] = Json::Int64(size);
    body["fileMd5"] = info_.file_md5;
    body["dirId"] = Json::Int64(info_.dir_id);
    body["isCover"] = info_.is_cover;
    body["isExternal"] = info_.is_external;
    body["isSafeBox"] = info_.is_safe_box;
    body["externalPath"] = info_.external_path;
    body["diskSerial"] = info_.disk_serial;
    body["uploadType"] = info_.upload_type;
    body["groupId"] = Json::Int64(info_.group_id);
    body["createTime"] = Json::Int64(info_.create_time);
    const std::string create = cores::protocol::proto::json_to_string(body);

    envelope env;
    std::string error;
    if (!request("/netsdk/upload/create", http_request::POST, create.data(), create.size(), "application/json",
                 30000, env, error)) {
        if (!halted())
            fail(error, kTransportError);
        return;
    }
    if (env.code != 1) {
        fail(env.info, env.code);
        return;
    }
    std::string task_id;
    long long received = 0;
    if (env.data.isObject()) {
        if (env.data["taskId"].isString())
            task_id = env.data["taskId"].asString();
        if (env.data["received"].isIntegral())
            received = env.data["received"].asLargestInt();
    }
    if (halted())
        return;
    guarded([&] { observer_->on_task(task_id); });
    if (task_id.empty()) {
        fail("no upload task", kTransportError);
        return;
    }
    if (received < 0 || received > size) {
        fail("device reports a bad resume offset", kTransportError);
        return;
    }
    const std::string chunk_path = "/netsdk/upload/chunk?taskId=" + url_escape(task_id) + "&offset=";
    std::unique_ptr<char[]> buffer(new char[kChunk]);
    if (received == size && !halted())
        guarded([&] { observer_->on_progress(size, received); });
    while (received < size) {
        if (halted())
            return;
        const size_t n = static_cast<size_t>(std::min<long long>(static_cast<long long>(kChunk), size - received));
        if (!read_all_at(fd_, buffer.get(), n, static_cast<off_t>(received))) {
            fail("cannot read the local file", kLocalFileError);
            return;
        }
        if (!request(chunk_path + std::to_string(received), http_request::PUT, buffer.get(), n,
                     "application/octet-stream", 0, env, error)) {
            if (!halted())
                fail(error, kTransportError);
            return;
        }
        if (env.code != 1) {
            fail(env.info, env.code);
            return;
        }
        long long now = -1;
        if (env.data.isObject() && env.data["received"].isIntegral())
            now = env.data["received"].asLargestInt();
        if (now <= received || now > size) {
            // A device that takes nothing would make this loop forever.
            fail("device did not take the chunk", kTransportError);
            return;
        }
        received = now;
        if (halted())
            return;
        guarded([&] { observer_->on_progress(size, received); });
    }
    Json::Value fin(Json::objectValue);
    fin["taskId"] = task_id;
    const std::string finish = cores::protocol::proto::json_to_string(fin);
    if (!request("/netsdk/upload/finish", http_request::POST, finish.data(), finish.size(), "application/json", 30000,
                 env, error)) {
        if (!halted())
            fail(error, kTransportError);
        return;
    }
    if (env.code != 1) {
        fail(env.info, env.code);
        return;
    }
    if (!claim_final())
        return;
    guarded([&] { observer_->on_status(UPLOAD_FINISHED, "", 0); });
}

} // namespace netsdk_detail
} // namespace sdk

#include "upload_task.h"

#include "netsdk/json_number.h"
#include "netsdk/req_proto.h"

#include <json/json.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <future>
#include <memory>
#include <unistd.h>

namespace sdk {
namespace netsdk_detail {

namespace {

using cores::zandoril::TRANSFER_FAILED;
using cores::zandoril::UPLOAD_FINISHED;

// Time-out of the create and finish calls; a chunk is bounded by the minimum speed.
const long kReplyMs = 30000;
// The longest name of the device's file that is passed on, in bytes.
const size_t kMaxTargetName = 1024;
// The longest task id a check's answer may hand on, in bytes.
const size_t kMaxTaskId = 256;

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

} // namespace

upload_task::upload_task(plugins::zandoril_network_sdk::impl* owner, const cores::model::up_file_info& info,
                         cores::zandoril::upload_observer* observer, std::string base, std::string token)
    : transfer_task(owner), info_(info), observer_(observer), base_(std::move(base)), token_(std::move(token))
{
}

// As for downloads: the thread has ended its work by now.
upload_task::~upload_task() = default;

bool upload_task::start()
{
    if (!fd_.valid()) {
        fd_.reset(::open(info_.local_path.c_str(), O_RDONLY | O_CLOEXEC));
        if (!fd_.valid())
            return false;
    }
    return launch();
}

void upload_task::fail(const std::string& message, int err)
{
    if (!claim_final())
        return;
    owner_->guarded("on_status", [&] { observer_->on_status(TRANSFER_FAILED, message, err); });
}

bool upload_task::request(const std::string& path, http_request::method_t method, const char* body, size_t len,
                          const char* content_type, long timeout_ms, envelope& env, bool* refused,
                          const std::string* signature)
{
    http_request rq;
    rq.method = method;
    rq.url = base_ + path;
    rq.body = body;
    rq.body_len = len;
    rq.headers = owner_->signed_headers(plugins::zandoril_network_sdk::impl::DEVICE, "",
                                        signature ? *signature : owner_->sign_of("", body, len), token_,
                                        std::string(), std::string(), content_type);
    rq.timeout_ms = timeout_ms;
    apply_min_speed(rq);
    http_result result;
    perform(rq, result);
    if (result.cancelled)
        return false;
    std::string error;
    if (!result.answered) {
        error = result.error;
        suspect_peer();
    } else {
        owner_->heard_from_device();
        if (parse_envelope(result.body, env)) {
            if (env.code == 1)
                return true;
            if (refused)
                *refused = true;
            else
                fail(env.info, env.code);
            return false;
        }
        error = "reply is not an envelope (HTTP " + std::to_string(result.status) + ")";
        suspect_peer();   // a relay that cannot reach the device
    }
    if (!halted())
        fail(error, kTransportError);
    return false;
}

void upload_task::run()
{
    if (info_.check_whole) {
        bool whole = false;
        if (!check_whole(whole))
            return;
        if (whole) {
            if (!callback("on_progress", [&] { observer_->on_progress(file_size(), file_size()); }) || !claim_final())
                return;
            owner_->guarded("on_status", [&] { observer_->on_status(UPLOAD_FINISHED, "", 0); });
            return;
        }
    }
    std::string task_id;
    long long received = 0;
    if (create_task(task_id, received) && send_chunks(task_id, received))
        finish_task(task_id);
}

// The file and where it goes, as create and check name them.
Json::Value upload_task::file_body() const
{
    Json::Value body(Json::objectValue);
    body["taskId"] = info_.task_id;
    body["fileName"] = info_.file_name;
    body["fileSize"] = Json::Int64(file_size());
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
    return body;
}

// A device that does not know the check (or refuses it) is asked to create
// the task as usual; only no answer ends the transfer. The body names the task
// (the device answers for the file a finished one made) and the name the
// device gave the file, or its own.
bool upload_task::check_whole(bool& whole)
{
    Json::Value body = file_body();
    if (!info_.check_name.empty())
        body["fileName"] = info_.check_name;
    const std::string check = cores::protocol::proto::json_to_string(body);
    envelope env;
    bool refused = false;
    if (!request("/netsdk/upload/check", http_request::POST, check.data(), check.size(), "application/json", kReplyMs,
                 env, &refused))
        return refused;
    whole = env.data.isObject() && env.data["whole"].isBool() && env.data["whole"].asBool();
    // Not whole: the device may name the open task of a create whose answer
    // never reached the client's store; the upload goes on in it.
    if (!whole && info_.task_id.empty() && env.data.isObject() && env.data["taskId"].isString()) {
        const std::string open = env.data["taskId"].asString();
        if (!open.empty() && open.size() <= kMaxTaskId)
            info_.task_id = open;
    }
    return true;
}

// Creates the task on the device, or resumes the one named in info_: the
// device tells what it holds of the file already.
bool upload_task::create_task(std::string& task_id, long long& received)
{
    const std::string create = cores::protocol::proto::json_to_string(file_body());
    envelope env;
    if (!request("/netsdk/upload/create", http_request::POST, create.data(), create.size(), "application/json",
                 kReplyMs, env))
        return false;
    std::string target;
    if (env.data.isObject()) {
        if (env.data["taskId"].isString())
            task_id = env.data["taskId"].asString();
        cores::protocol::json_int64(env.data["received"], received);
        if (env.data["fileName"].isString())
            target = env.data["fileName"].asString();
    }
    // A name past any file system's limit is no name the device gave.
    if (!target.empty() && target.size() <= kMaxTargetName
        && !callback("on_target_name", [&] { observer_->on_target_name(target); }))
        return false;
    if (!callback("on_task", [&] { observer_->on_task(task_id); }))
        return false;
    if (task_id.empty()) {
        fail("no upload task", kNoUploadTask);
        return false;
    }
    if (received < 0 || received > file_size()) {
        fail("device reports a bad resume offset", kBadResumeOffset);
        return false;
    }
    return received < file_size() || callback("on_progress", [&] { observer_->on_progress(file_size(), received); });
}

void upload_task::prepare(chunk& c, long long at, long long size) const
{
    if (!c.data)
        c.data.reset(new char[kChunk]);
    c.at = at;
    c.len = static_cast<size_t>(std::min<long long>(static_cast<long long>(kChunk), size - at));
    c.read = read_all_at(fd_.get(), c.data.get(), c.len, static_cast<off_t>(at));
    c.signature = c.read ? owner_->sign_of("", c.data.get(), c.len) : std::string();
}

// The file from received on, a chunk at a time; each reply says how much the
// device holds now. The next chunk is read and signed while one is on the
// wire, by a thread of the instance's pool (one that stays for the next chunk,
// not a thread made per chunk), so that the two overlap.
bool upload_task::send_chunks(const std::string& task_id, long long received)
{
    const long long size = file_size();
    const std::string chunk_path = "/netsdk/upload/chunk?taskId=" + url_escape(task_id) + "&offset=";
    chunk chunks[2];
    int current = 0;
    // Declared after the chunks: leaving the function waits for the helper
    // before the chunk it fills goes.
    std::future<void> ahead;
    struct wait_ahead {
        std::future<void>& f;
        ~wait_ahead()
        {
            if (f.valid())
                f.wait();
        }
    } waiting{ahead};
    while (received < size) {
        if (halted())
            return false;
        chunk& c = chunks[current];
        if (c.at != received)
            prepare(c, received, size);
        if (!c.read) {
            fail("cannot read the local file", kLocalFileError);
            return false;
        }
        chunk& next = chunks[1 - current];
        next.at = -1;
        const long long next_at = received + static_cast<long long>(c.len);
        if (next_at < size) {
            try {
                auto done = std::make_shared<std::promise<void>>();
                ahead = done->get_future();
                owner_->workers.run([this, &next, next_at, size, done] {
                    try {
                        prepare(next, next_at, size);
                    } catch (...) {
                        next.at = -1;   // prepared in turn instead
                    }
                    done->set_value();
                });
            } catch (const std::exception&) {
                // No helper thread: the next chunk is prepared in turn.
                ahead = std::future<void>();
            }
        }
        envelope env;
        const bool sent = request(chunk_path + std::to_string(received), http_request::PUT, c.data.get(), c.len,
                                  "application/octet-stream", 0, env, nullptr, &c.signature);
        if (ahead.valid())
            ahead.get();
        if (!sent)
            return false;
        long long now = -1;
        if (env.data.isObject())
            cores::protocol::json_int64(env.data["received"], now);
        if (now <= received || now > size) {
            // A device that takes nothing would make this loop forever.
            fail("device did not take the chunk", kTransportError);
            return false;
        }
        received = now;
        // A device that took less than the whole chunk gets the rest read again.
        current = 1 - current;
        if (!callback("on_progress", [&] { observer_->on_progress(size, received); }))
            return false;
    }
    return true;
}

void upload_task::finish_task(const std::string& task_id)
{
    Json::Value fin(Json::objectValue);
    fin["taskId"] = task_id;
    const std::string finish = cores::protocol::proto::json_to_string(fin);
    envelope env;
    if (!request("/netsdk/upload/finish", http_request::POST, finish.data(), finish.size(), "application/json",
                 kReplyMs, env))
        return;
    if (!claim_final())
        return;
    owner_->guarded("on_status", [&] { observer_->on_status(UPLOAD_FINISHED, "", 0); });
}

} // namespace netsdk_detail
} // namespace sdk

// A chunked, resumable upload of a local file.
#pragma once

#include "transfer_task.h"

#include <json/json.h>

#include <memory>
#include <string>

namespace sdk {
namespace netsdk_detail {

class upload_task : public transfer_task, public cores::zandoril::upload {
public:
    upload_task(plugins::zandoril_network_sdk::impl* owner, const cores::model::up_file_info& info,
                cores::zandoril::upload_observer* observer, std::string base, std::string token);
    ~upload_task() override;

    bool start() override;
    void stop() override { halt(); }

private:
    static constexpr size_t kChunk = 1024u * 1024u;   // bytes of file in one chunk request

    void run() override;
    Json::Value file_body() const;
    // Whether the device holds the file whole in its folder already; false
    // when the transfer ended (reported).
    bool check_whole(bool& whole);
    bool create_task(std::string& task_id, long long& received);
    bool send_chunks(const std::string& task_id, long long received);
    void finish_task(const std::string& task_id);
    long long file_size() const { return info_.file_size > 0 ? info_.file_size : 0; }
    void fail(const std::string& message, int err);
    // One request and its envelope. False when it was not answered with code
    // 1; the failure is then reported (but not after stop()), unless refused
    // is given: a refusal (another code) then only sets it.
    // signature: the body's X-Zr-Sign computed before, or null.
    bool request(const std::string& path, http_request::method_t method, const char* body, size_t len,
                 const char* content_type, long timeout_ms, envelope& env, bool* refused = nullptr,
                 const std::string* signature = nullptr);

    // A chunk of the file read and signed, ready to go.
    struct chunk {
        std::unique_ptr<char[]> data;
        size_t len = 0;
        long long at = -1;   // -1: nothing prepared
        bool read = false;
        std::string signature;
    };
    void prepare(chunk& c, long long at, long long size) const;

    cores::model::up_file_info info_;
    cores::zandoril::upload_observer* observer_;
    std::string base_;
    std::string token_;
    unique_fd fd_;
};

} // namespace netsdk_detail
} // namespace sdk

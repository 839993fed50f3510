// A chunked, resumable upload of a local file.
#pragma once

#include "transfer_task.h"

#include <string>
#include <vector>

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
    void run() override;
    void fail(const std::string& message, int err);
    bool request(const std::string& path, http_request::method_t method, const char* body, size_t len,
                 const char* content_type, long timeout_ms, envelope& env, std::string& error);

    cores::model::up_file_info info_;
    cores::zandoril::upload_observer* observer_;
    std::string base_;
    std::string token_;
    int fd_ = -1;
};

} // namespace netsdk_detail
} // namespace sdk

// Downloads and uploads of the library: one thread per running transfer,
// exactly one final status per started transfer, none once stop() has been
// called.
#pragma once

#include "http_lane.h"
#include "sdk_impl.h"

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace sdk {
namespace netsdk_detail {

class transfer_task {
public:
    explicit transfer_task(plugins::zandoril_network_sdk::impl* owner) : owner_(owner) {}
    virtual ~transfer_task();

    // Ends the transfer without a status and waits for its thread (unless
    // called from that thread, inside a callback).
    void halt();

protected:
    // Starts run() on the transfer's own thread. False when already started.
    bool launch();
    virtual void run() = 0;

    // Performs one request of the transfer; stop() cancels it at once.
    void perform(const http_request& request, http_result& result, body_sink* sink = nullptr);
    // True once stop() was called.
    bool halted() const { return halted_.load(); }
    // Takes the right to report the final status; false after stop().
    bool claim_final();

    plugins::zandoril_network_sdk::impl* owner_;

private:
    std::mutex mutex_;
    std::thread thread_;
    bool started_ = false;
    bool final_claimed_ = false;
    std::atomic<bool> halted_{false};
    http_lane* active_lane_ = nullptr;
};

class download_task : public transfer_task, public cores::zandoril::download, private body_sink {
public:
    // base: the device base URL (empty for plain URLs); stream: deliver chunks
    // instead of writing save_path.
    download_task(plugins::zandoril_network_sdk::impl* owner, const cores::model::down_file_info& info,
                  cores::zandoril::download_observer* observer, std::string url,
                  std::vector<std::string> headers, bool stream);
    ~download_task() override;

    bool start() override;
    void stop() override { halt(); }

private:
    void run() override;
    bool begin(long status, long long content_length, const std::string& content_type) override;
    bool data(const char* bytes, size_t len) override;
    bool deliver(const char* bytes, size_t len);
    void finish(int status, const std::string& message, int err);

    cores::model::down_file_info info_;
    cores::zandoril::download_observer* observer_;
    std::string url_;
    std::vector<std::string> headers_;
    bool stream_;
    int fd_ = -1;
    long long offset_ = 0;      // first byte asked for
    long long done_ = 0;        // bytes now in the file (file offset of the next byte)
    long long total_ = -1;
    long long skip_ = 0;        // leading bytes of a whole-file reply to pass over
    bool body_ok_ = false;      // 200/206 with bytes
    bool held_ = false;         // a JSON reply is held back to see whether it is an envelope
    bool write_failed_ = false;
    std::string held_body_;
};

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

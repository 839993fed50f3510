// Base of the library's downloads and uploads: one thread per running
// transfer, exactly one final status per started transfer, none once stop()
// has been called.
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

// Error codes of transfer failures on this computer (not from a peer).
const int kTransportError = -1;
const int kLocalFileError = -2;
// A transfer that receives nothing for this long is given up.
const long kStallSeconds = 30;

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

} // namespace netsdk_detail
} // namespace sdk

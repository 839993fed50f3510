// Base of the library's downloads and uploads: one thread per running
// transfer, exactly one final status per started transfer, none once stop()
// has been called.
//
// A transfer is owned by shared pointers: the instance's table (until it is
// released) and its own thread (until run() has returned). Its thread is
// detached, so a release from inside one of its callbacks needs no join: the
// thread unwinds without further callbacks and the last owner frees it.
#pragma once

#include "http_lane.h"
#include "sdk_impl.h"

#include <unistd.h>

#include <condition_variable>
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
// The local file could not take the bytes because its disk is full (or the
// user's quota is used up).
const int kDiskFull = -4;
// An upload's task as the device answered it: no task at all, or a resume
// offset the file does not have. Either way the upload starts again.
const int kNoUploadTask = -5;
const int kBadResumeOffset = -6;

// A file descriptor closed with its owner.
class unique_fd {
public:
    unique_fd() = default;
    ~unique_fd() { reset(); }
    unique_fd(const unique_fd&) = delete;
    unique_fd& operator=(const unique_fd&) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    void reset(int fd = -1)
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = fd;
    }

private:
    int fd_ = -1;
};

class transfer_task : public std::enable_shared_from_this<transfer_task> {
public:
    explicit transfer_task(plugins::zandoril_network_sdk::impl* owner) : owner_(owner) {}
    virtual ~transfer_task() = default;
    transfer_task(const transfer_task&) = delete;
    transfer_task& operator=(const transfer_task&) = delete;

    // Ends the transfer without a status. Unless called from the transfer's
    // own thread (inside a callback), returns once its thread has left every
    // callback and will make no other; from its own thread it returns at once
    // and the thread ends without another callback.
    void halt();
    // As halt, without waiting for the thread.
    void cancel();

    // Waits until the thread has ended run() (at once when never started or
    // when called from that thread).
    void wait_finished();

protected:
    // Starts run() on the transfer's own thread. False when already started.
    bool launch();
    virtual void run() = 0;

    // Performs one request of the transfer; stop() cancels it at once.
    void perform(const http_request& request, http_result& result, body_sink* sink = nullptr);
    // Applies the instance's minimum-speed rule to a request of the transfer.
    void apply_min_speed(http_request& request) const;
    // True once stop() was called.
    bool halted() const { return halted_.load(); }
    // Takes the right to report the final status; false after stop().
    bool claim_final();
    // The transfer failed for want of its peer: the instance looks at the device.
    void suspect_peer();

    // Calls an observer callback (what names it in the log) unless halted;
    // false when halted before or during the call.
    template <typename F>
    bool callback(const char* what, F&& f)
    {
        if (halted())
            return false;
        owner_->guarded(what, std::forward<F>(f));
        return !halted();
    }

    plugins::zandoril_network_sdk::impl* owner_;

private:
    void thread_main();

    std::mutex mutex_;
    std::condition_variable finished_cv_;
    std::thread::id thread_id_;
    bool started_ = false;
    bool finished_ = false;
    bool final_claimed_ = false;
    std::atomic<bool> halted_{false};
    http_lane* active_lane_ = nullptr;
};

} // namespace netsdk_detail
} // namespace sdk

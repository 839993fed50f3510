// A thread of a library instance that runs until the instance stops it: the
// push channel and the device watch. Stopping wakes its waits and cancels the
// request it has under way, so an instance goes at once.
#pragma once

#include "http_lane.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace sdk {
namespace netsdk_detail {

class background_loop {
public:
    background_loop() = default;
    ~background_loop() { stop(); }
    background_loop(const background_loop&) = delete;
    background_loop& operator=(const background_loop&) = delete;

    // Starts body on the thread unless it runs already or was stopped.
    void start(std::function<void()> body)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (thread_.joinable() || stop_)
            return;
        thread_ = std::thread(std::move(body));
    }

    // Ends the thread and waits for it. Not from the thread itself.
    void stop()
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
            if (active_)
                active_->cancel();
        }
        cv_.notify_all();
        if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id())
            thread_.join();
    }

    // Allows a stopped loop to be started again (the push channel on a new init).
    void rearm()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!thread_.joinable())
            stop_ = false;
    }

    bool stopping()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return stop_;
    }

    void wake() { cv_.notify_all(); }

    // Waits until pred holds, stop is asked, or ms have passed (ms < 0: no
    // limit). pred runs under the loop's lock. False when stopping.
    template <typename Pred>
    bool wait(long long ms, Pred pred)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        auto done = [&] { return stop_ || pred(); };
        if (ms < 0)
            cv_.wait(lock, done);
        else
            cv_.wait_for(lock, std::chrono::milliseconds(ms), done);
        return !stop_;
    }

    // Runs f under the loop's lock (for state the waits look at).
    template <typename F>
    void locked(F&& f)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        f();
    }

    // Makes lane the one cancelled by stop() (nullptr: none). False, and
    // nothing registered, when stopping.
    bool attach(http_lane* lane)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stop_ && lane)
            return false;
        active_ = lane;
        return true;
    }

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    bool stop_ = false;
    http_lane* active_ = nullptr;
    std::thread thread_;
};

} // namespace netsdk_detail
} // namespace sdk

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
        if (thread_.joinable() || joining_ || stop_)
            return;
        // The loops catch what their work throws; this is the last net, so
        // that nothing leaves the thread and ends the process.
        thread_ = std::thread([body = std::move(body)] {
            try {
                body();
            } catch (...) {
            }
        });
        loop_id_ = thread_.get_id();
    }

    // Ends the thread and waits for it, from any thread and from several at
    // once: one caller joins, the others wait for that join (two joins of one
    // thread fail with an exception). From the thread itself it only asks.
    void stop()
    {
        std::thread ending;
        bool wait_for_other = false;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
            if (active_)
                active_->cancel();
            const bool inside = loop_id_ == std::this_thread::get_id();
            if (!inside && thread_.joinable()) {
                ending = std::move(thread_);
                joining_ = true;
            } else if (!inside) {
                wait_for_other = joining_;
            }
        }
        cv_.notify_all();
        if (ending.joinable()) {
            ending.join();
            std::lock_guard<std::mutex> lock(mutex_);
            joining_ = false;
            loop_id_ = std::thread::id();
            joined_cv_.notify_all();
        } else if (wait_for_other) {
            std::unique_lock<std::mutex> lock(mutex_);
            joined_cv_.wait(lock, [this] { return !joining_; });
        }
    }

    // Asks the thread to end and returns at once; stop() (or the destructor)
    // joins it later.
    void request_stop()
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
            if (active_)
                active_->cancel();
        }
        cv_.notify_all();
    }

    // Allows a stopped loop to be started again (the push channel on a new init).
    void rearm()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!thread_.joinable() && !joining_)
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
    std::condition_variable joined_cv_;
    bool stop_ = false;
    bool joining_ = false;
    http_lane* active_ = nullptr;
    std::thread thread_;
    std::thread::id loop_id_;
};

} // namespace netsdk_detail
} // namespace sdk

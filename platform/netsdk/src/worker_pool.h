// Threads for an instance's transfers. A thread whose transfer ended waits a
// while for the next one, so that a queue of small files does not make and
// end a thread per file; a transfer never waits for another: with no idle
// thread, a new one starts. ZR_NETSDK_IDLE_MS (tests) sets how long a thread
// waits; 0 ends each with its transfer.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdlib>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace sdk {
namespace netsdk_detail {

class worker_pool {
public:
    explicit worker_pool(size_t keep_idle = 4, std::chrono::milliseconds idle_for = default_idle())
        : keep_idle_(keep_idle), idle_for_(idle_for)
    {
    }

    static std::chrono::milliseconds default_idle()
    {
        const char* text = std::getenv("ZR_NETSDK_IDLE_MS");
        if (!text || !*text)
            return std::chrono::seconds(2);
        char* end = nullptr;
        const long ms = std::strtol(text, &end, 10);
        return std::chrono::milliseconds(*end == 0 && ms >= 0 && ms <= 60000 ? ms : 2000);
    }

    // Waits for every thread; the jobs must have ended (or be about to).
    ~worker_pool()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        stopping_ = true;
        wake_.notify_all();
        gone_.wait(lock, [this] { return threads_ == 0; });
    }

    worker_pool(const worker_pool&) = delete;
    worker_pool& operator=(const worker_pool&) = delete;

    // Runs job on a thread of the pool. Throws std::system_error when a new
    // thread is needed and cannot be made.
    void run(std::function<void()> job)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (idle_ > jobs_.size()) {
            // Each queued job has an idle thread of its own waiting for it.
            jobs_.push_back(std::move(job));
            wake_.notify_one();
            return;
        }
        std::thread worker([this, first = std::move(job)]() mutable { loop(std::move(first)); });
        worker.detach();
        ++threads_;
    }

private:
    void loop(std::function<void()> job)
    {
        for (;;) {
            job();
            job = nullptr;   // what the job held goes before the thread waits
            std::unique_lock<std::mutex> lock(mutex_);
            if (stopping_ || idle_ >= keep_idle_)
                break;
            ++idle_;
            wake_.wait_for(lock, idle_for_, [this] { return stopping_ || !jobs_.empty(); });
            --idle_;
            if (jobs_.empty())
                break;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        std::lock_guard<std::mutex> lock(mutex_);
        --threads_;
        // Under the lock: the pool may go as soon as it is let go.
        gone_.notify_all();
    }

    const size_t keep_idle_;
    const std::chrono::milliseconds idle_for_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable gone_;
    std::deque<std::function<void()>> jobs_;
    size_t idle_ = 0;
    size_t threads_ = 0;
    bool stopping_ = false;
};

} // namespace netsdk_detail
} // namespace sdk

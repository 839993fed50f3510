// Threads for an instance's transfers. A thread whose transfer ended waits a
// while for the next one, so that a queue of small files does not make and
// end a thread per file; a transfer never waits for another: with no idle
// thread, a new one starts. ZR_NETSDK_IDLE_MS (tests) sets how long a thread
// waits; 0 ends each with its transfer. The pool owns its threads: each one
// that ends is joined by the next run or by the pool's end.
#pragma once

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdlib>
#include <deque>
#include <functional>
#include <iterator>
#include <list>
#include <mutex>
#include <thread>
#include <vector>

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

    // Ends and joins every thread; the jobs must have ended (or be about to).
    // Never from one of the pool's own threads.
    ~worker_pool()
    {
        std::list<std::thread> threads;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
            threads.swap(threads_);
            over_.clear();
        }
        wake_.notify_all();
        for (std::thread& t : threads)
            t.join();
    }

    worker_pool(const worker_pool&) = delete;
    worker_pool& operator=(const worker_pool&) = delete;

    // Runs job on a thread of the pool. Throws std::system_error when a new
    // thread is needed and cannot be made.
    void run(std::function<void()> job)
    {
        std::list<std::thread> ended;
        bool queued = false;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            take_over(ended);
            if (idle_ > jobs_.size()) {
                // Each queued job has an idle thread of its own waiting for it.
                jobs_.push_back(std::move(job));
                queued = true;
            } else {
                threads_.emplace_back([this, first = std::move(job)]() mutable { loop(std::move(first)); });
            }
        }
        // Woken once the lock is free: woken under it, the thread would wake
        // only to wait for the lock, and be woken a second time (on a busy
        // processor each wake waits for a time slice).
        if (queued)
            wake_.notify_one();
        // Past their last step here: each join returns at once.
        for (std::thread& t : ended)
            t.join();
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
        // The next run (or the pool's end) joins this thread.
        std::lock_guard<std::mutex> lock(mutex_);
        over_.push_back(std::this_thread::get_id());
    }

    // Moves the threads that are over into ended; under the lock.
    void take_over(std::list<std::thread>& ended)
    {
        for (auto it = threads_.begin(); it != threads_.end() && !over_.empty();) {
            auto id = std::find(over_.begin(), over_.end(), it->get_id());
            if (id == over_.end()) {
                ++it;
                continue;
            }
            over_.erase(id);
            auto next = std::next(it);
            ended.splice(ended.end(), threads_, it);
            it = next;
        }
    }

    const size_t keep_idle_;
    const std::chrono::milliseconds idle_for_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    std::list<std::thread> threads_;
    std::vector<std::thread::id> over_;   // threads of threads_ that have ended their loop
    size_t idle_ = 0;
    bool stopping_ = false;
};

} // namespace netsdk_detail
} // namespace sdk

#pragma once

#include <netsdk/types.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

// What a download and an upload observer record alike: progress and status
// callbacks, on the library's threads. stopOnFirst makes the first progress
// call stop the transfer (self) from inside the callback. hook, when set, runs
// first in every callback with its name ("task", "progress", "stream",
// "status"), on the transfer's thread.
template <typename Observer, typename Task>
struct TaskObserver : Observer {
    std::mutex m;
    std::condition_variable statusSeen;
    std::vector<int> statuses;
    std::vector<int> errCodes;
    std::vector<std::string> messages;
    std::vector<std::pair<long long, long long>> progress;
    std::atomic<int> callbacks{0};
    Task* self = nullptr;
    bool stopOnFirst = false;
    std::function<void(const char*)> hook;

    void on_progress(long long total, long long done) override
    {
        enter("progress");
        bool stop = false;
        {
            std::lock_guard<std::mutex> l(m);
            progress.emplace_back(total, done);
            stop = stopOnFirst && progress.size() == 1;
        }
        if (stop && self)
            self->stop();
    }
    void on_status(int status, const std::string& message, int errCode) override
    {
        enter("status");
        std::lock_guard<std::mutex> l(m);
        statuses.push_back(status);
        errCodes.push_back(errCode);
        messages.push_back(message);
        statusSeen.notify_all();
    }
    // Blocks until the first status arrives; false when none came in time.
    bool waitForStatus(std::chrono::milliseconds timeout)
    {
        std::unique_lock<std::mutex> l(m);
        return statusSeen.wait_for(l, timeout, [this] { return !statuses.empty(); });
    }
    int statusCount()
    {
        std::lock_guard<std::mutex> l(m);
        return int(statuses.size());
    }
    int progressCount()
    {
        std::lock_guard<std::mutex> l(m);
        return int(progress.size());
    }

protected:
    void enter(const char* which)
    {
        if (hook)
            hook(which);
        ++callbacks;
    }
};

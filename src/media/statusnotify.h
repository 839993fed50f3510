#pragma once

#include <chrono>
#include <future>
#include <mutex>

// Values a waiting stream read receives.
typedef int status_nf;

namespace StatusNf {
enum : status_nf {
    TimedOut = 1,
    WaitFailed = 2,
    Stopped = 4,
    DataArrived = 8,
};
}

// A one-shot wake-up between threads. notify_once() fulfils the current promise
// once; wait_once() waits on a fresh promise, so a notification that came while
// nobody waited is dropped.
template <typename T>
class status_notify {
public:
    // True when this call fulfilled the promise; false when it already was.
    bool notify_once(T value)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return fulfil(value);
    }

    // Waits at most ms milliseconds; a time-out reads as 1 (TimedOut), a wait
    // that fails as 2 (WaitFailed).
    T wait_once(int ms)
    {
        try {
            std::future<T> future;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                renew();
                future = m_promise.get_future();
            }
            if (future.wait_for(std::chrono::milliseconds(ms)) != std::future_status::ready) {
                std::lock_guard<std::mutex> lock(m_mutex);
                fulfil(T(StatusNf::TimedOut));
            }
            const T value = future.get();
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                renew();
            }
            return value;
        } catch (...) {
            return T(StatusNf::WaitFailed);
        }
    }

private:
    // Both with m_mutex held.
    bool fulfil(T value)
    {
        if (m_fulfilled)
            return false;
        try {
            m_promise.set_value(value);
        } catch (const std::future_error&) {
            return false;
        }
        m_fulfilled = true;
        return true;
    }
    void renew()
    {
        m_promise = std::promise<T>();
        m_fulfilled = false;
    }

    std::mutex m_mutex;
    std::promise<T> m_promise;
    bool m_fulfilled = false;
};

#pragma once

#include <QtCore/QMutex>

#include <atomic>

// Claims and releases a list's busy flag by compare-exchange, so that a list
// that pages two sources one after the other never sends a second request
// while one is outstanding. Make a fresh guard for each claim or release.
class working_ref {
public:
    // 0 -> 1; false when the flag was already claimed.
    bool start(std::atomic<int>& flag)
    {
        QMutexLocker lock(&m_mutex);
        int expected = 0;
        return flag.compare_exchange_strong(expected, 1, std::memory_order_seq_cst);
    }
    // 1 -> 0; false when the flag was not claimed.
    bool stop(std::atomic<int>& flag)
    {
        QMutexLocker lock(&m_mutex);
        int expected = 1;
        return flag.compare_exchange_strong(expected, 0, std::memory_order_seq_cst);
    }

private:
    QMutex m_mutex;
};

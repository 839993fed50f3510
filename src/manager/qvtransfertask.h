#pragma once

#include "utils/ownthread.h"

#include <QtCore/QObject>

#include <atomic>

class QTimer;

// What the upload and download tasks share: a thread of their own, the retry
// rule (up to 6 retries, 2000 ms apart) and the stop request the queue sends.
class QVTransferTask : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxRetries = 6;
    static constexpr int kRetryDelayMs = 2000;

    explicit QVTransferTask(QObject* parent = nullptr);
    ~QVTransferTask() override;

    // Asks the task to end; it answers with a pause report (the download task
    // also removes its temporary file when isDelete is set).
    virtual void stopTask(bool isDelete) = 0;

    // Whether the task waits to try again; from any thread.
    bool waitingForRetry() const { return m_retryPending.load(); }

    // Delay before a retry; tests shorten it. 0 or less restores 2000 ms.
    static void setRetryDelayMs(int ms);
    static int retryDelayMs();

protected:
    // Ends the task's thread after freeing what lives on it; idempotent. A
    // derived destructor calls it first, before its own members go.
    void shutdown();

    // On the task's thread. True, counting it, when another attempt is allowed.
    bool takeRetry();
    void resetRetries();
    int retries() const { return m_retries; }
    // Starts the retry wait; tryUploadData() runs when it ends.
    void scheduleRetry();
    // Ends a pending retry wait; true when one was pending.
    bool cancelRetry();
    bool retryPending() const { return m_retryPending.load(); }

    // Only the first final report of a run goes out.
    bool claimReport() { return !m_reported.exchange(true); }
    void resetReport() { m_reported = false; }

protected slots:
    virtual void tryUploadData() = 0;

private:
    // Runs on the task's thread before it ends: the timer was made there.
    void releaseOnThread();

    QTimer* m_retryTimer = nullptr;
    int m_retries = 0;
    std::atomic<bool> m_retryPending{false};
    std::atomic<bool> m_reported{false};
    OwnThread m_thread;
};

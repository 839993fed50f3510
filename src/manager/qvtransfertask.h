#pragma once

#include "utils/ownthread.h"

#include <QtCore/QObject>

#include <QtCore/QList>

#include <atomic>
#include <memory>

class QThread;
class QTimer;

// What the upload and download tasks share: a thread of their own, the retry
// rule (up to 6 retries, 2000 ms apart) and the stop request the queue sends.
class QVTransferTask : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxRetries = 6;
    static constexpr int kRetryDelayMs = 2000;

    // host: a thread the queue keeps for its tasks, one task on it at a
    // time (a thread made and ended per file is a large share of a small
    // file's cost); null: a thread of the task's own.
    explicit QVTransferTask(QObject* parent = nullptr, QThread* host = nullptr);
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
    std::unique_ptr<OwnThread> m_own;
    bool m_shut = false;
};

// The threads a queue lends its tasks, kept for the queue's life. Used on the
// queue's thread only; ended by its owner once every task is gone.
class TaskThreads {
public:
    TaskThreads() = default;
    ~TaskThreads() { end(); }
    TaskThreads(const TaskThreads&) = delete;
    TaskThreads& operator=(const TaskThreads&) = delete;

    // An idle thread, started when new.
    QThread* take();
    // Back from a task that was deleted.
    void give(QThread* thread);
    // Quits and waits for every thread; none may host a task any more.
    void end();

private:
    QList<QThread*> m_idle;
    QList<QThread*> m_all;
};

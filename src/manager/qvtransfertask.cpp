/*
 * Gives a transfer task its thread, its retry timer and its end. The timer is made by the first
 * scheduleRetry(), runs tryUploadData() when it fires, and is deleted by releaseOnThread() on the
 * task's thread before that thread ends or is handed back. TaskThreads starts threads on demand
 * and keeps those given back for the next take().
 */
#include "qvtransfertask.h"

#include "utils/handoff.h"

#include <QtCore/QThread>
#include <QtCore/QTimer>

namespace {
std::atomic<int> g_retryDelayMs{QVTransferTask::kRetryDelayMs};
}

QVTransferTask::QVTransferTask(QObject* parent, QThread* host)
    : QObject(parent)
{
    if (host)
        moveToThread(host);
    else
        m_own.reset(new OwnThread(this, QStringLiteral("QVTransferTask")));
}

QVTransferTask::~QVTransferTask()
{
    shutdown();
}

void QVTransferTask::shutdown()
{
    // The base destructor calls this again after a derived destructor has; the flag turns the
    // second call into nothing.
    if (m_shut)
        return;
    m_shut = true;
    if (m_own) {
        m_own->end([this] { releaseOnThread(); });
        return;
    }
    QThread* caller = QThread::currentThread();
    if (thread() != caller) {
        handoff::blockingCall(this, [this, caller] {
            releaseOnThread();
            // A lent thread goes on serving other tasks: what is still
            // queued for this one follows it to the thread deleting it,
            // which drops it with the object.
            moveToThread(caller);
        });
    } else {
        releaseOnThread();
    }
}

QThread* TaskThreads::take()
{
    if (!m_idle.isEmpty())
        return m_idle.takeLast();
    auto* thread = new QThread();
    thread->start(QThread::InheritPriority);
    m_all.append(thread);
    return thread;
}

void TaskThreads::give(QThread* thread)
{
    // A thread listed twice would be lent to two tasks at once; null and threads not started by
    // take() are ignored.
    if (thread && m_all.contains(thread) && !m_idle.contains(thread))
        m_idle.append(thread);
}

void TaskThreads::end()
{
    for (QThread* thread : qAsConst(m_all)) {
        thread->quit();
        // Deleting a QThread that still runs aborts the program, so the wait comes first.
        thread->wait();
        delete thread;
    }
    m_all.clear();
    m_idle.clear();
}

void QVTransferTask::releaseOnThread()
{
    delete m_retryTimer;
    m_retryTimer = nullptr;
    m_retryPending = false;
}

void QVTransferTask::setRetryDelayMs(int ms)
{
    g_retryDelayMs = ms > 0 ? ms : kRetryDelayMs;
}

int QVTransferTask::retryDelayMs()
{
    return g_retryDelayMs;
}

bool QVTransferTask::takeRetry()
{
    // Six calls count up and return true; the seventh returns false until resetRetries().
    if (m_retries >= kMaxRetries)
        return false;
    ++m_retries;
    return true;
}

void QVTransferTask::resetRetries()
{
    m_retries = 0;
    cancelRetry();
}

void QVTransferTask::scheduleRetry()
{
    if (!m_retryTimer) {
        m_retryTimer = new QTimer();
        m_retryTimer->setSingleShot(true);
        connect(m_retryTimer, &QTimer::timeout, this, [this] {
            m_retryPending = false;
            tryUploadData();
        });
    }
    // A call during a wait starts it over with the delay set now.
    m_retryTimer->start(retryDelayMs());
    m_retryPending = true;
}

bool QVTransferTask::cancelRetry()
{
    const bool was = m_retryPending.load();
    if (m_retryTimer)
        m_retryTimer->stop();
    m_retryPending = false;
    return was;
}

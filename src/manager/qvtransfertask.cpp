#include "qvtransfertask.h"

#include <QtCore/QTimer>

namespace {
std::atomic<int> g_retryDelayMs{QVTransferTask::kRetryDelayMs};
}

QVTransferTask::QVTransferTask(QObject* parent)
    : QObject(parent)
    , m_thread(this)
{
}

QVTransferTask::~QVTransferTask()
{
    shutdown();
}

void QVTransferTask::shutdown()
{
    if (!m_thread.thread())
        return;
    if (!m_thread.isCurrent())
        QMetaObject::invokeMethod(this, [this] { releaseOnThread(); }, Qt::BlockingQueuedConnection);
    else
        releaseOnThread();
    m_thread.end();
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

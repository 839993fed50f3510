#pragma once

// A device session for the transfer tests: the test session over a real
// library instance connected to the test device server, which also records
// the toasts and run-state calls the queues make, and can report another
// network state than the route it took (the upload queue runs three at once
// only on the same local network), and be a PC-type device.

#include "devicesession.h"

#include <QtCore/QMutex>
#include <QtCore/QMutexLocker>
#include <QtCore/QStringList>

#include <atomic>

class QueueSession : public DeviceSession {
public:
    void notifyStatus(int code, QString message, ToastLevel level) override
    {
        QMutexLocker lock(&m_lock);
        m_toasts.append(QStringLiteral("%1|%2|%3").arg(code).arg(message).arg(int(level)));
    }
    QStringList toasts()
    {
        QMutexLocker lock(&m_lock);
        return m_toasts;
    }

    QString downloadPath() override
    {
        QMutexLocker lock(&m_lock);
        return m_downloadPath;
    }
    void setDownloadPath(const QString& path)
    {
        QMutexLocker lock(&m_lock);
        m_downloadPath = path;
    }

    void upStateChange() override { ++upStateCalls; }
    void downStateChange() override { ++downStateCalls; }
    void upTaskNumUpdate() override { ++upCountCalls; }
    void downTaskNumUpdate() override { ++downCountCalls; }

    // -2: report what the route says.
    void setNetState(int state) { m_netState = state; }
    int netState() override { return m_netState >= -1 ? m_netState.load() : DeviceSession::netState(); }

    // A PC-type device takes large files without their MD5.
    void setPCDevice(bool pc) { m_pc = pc; }
    bool isPCDevice() override { return m_pc; }

    std::atomic<int> upStateCalls{0};
    std::atomic<int> downStateCalls{0};
    std::atomic<int> upCountCalls{0};
    std::atomic<int> downCountCalls{0};

private:
    QMutex m_lock;
    QStringList m_toasts;
    QString m_downloadPath;
    std::atomic<int> m_netState{-2};
    std::atomic<bool> m_pc{false};
};

#pragma once

#include "utils/handoff.h"
#include "utils/logcategories.h"

#include <QtCore/QDebug>
#include <QtCore/QObject>
#include <QtCore/QThread>

// The thread a service object lives on, owned by that object: started, with the
// object moved onto it, at construction; ended by its owner's thread, never by
// itself. end() runs what must go where it was made (timers, sockets, database
// connections) on the thread while it still runs, then quits the thread, waits
// for it and deletes it, in that order and on one thread: a QThread that freed
// itself once finished could go under another thread still in its wait().
class OwnThread {
public:
    explicit OwnThread(QObject* object, const QString& name = QString())
        : m_object(object)
        , m_thread(new QThread())
    {
        if (!name.isEmpty())
            m_thread->setObjectName(name);
        // The thread's last step: what it did is seen by the one that waited.
        QThread* t = m_thread;
        QObject::connect(t, &QThread::finished, t, [t] { handoff::give(t); }, Qt::DirectConnection);
        object->moveToThread(m_thread);
        m_thread->start(QThread::InheritPriority);
    }
    ~OwnThread() { end(); }
    OwnThread(const OwnThread&) = delete;
    OwnThread& operator=(const OwnThread&) = delete;

    QThread* thread() const { return m_thread; }
    bool isCurrent() const { return m_thread && QThread::currentThread() == m_thread; }

    // Runs release on the thread and waits for it, then ends the thread;
    // idempotent. The object stays, on a thread that no longer runs: nothing
    // reaches it there, and it is deleted from the owner's thread.
    template <typename F>
    void end(F release)
    {
        if (m_thread && m_thread->isRunning() && !isCurrent())
            handoff::blockingCall(m_object, release);
        else if (m_thread)
            release();
        end();
    }

    // Quits, waits and deletes; idempotent.
    void end()
    {
        if (!m_thread)
            return;
        QThread* t = m_thread;
        m_thread = nullptr;
        if (QThread::currentThread() == t) {
            // No thread can wait for itself, and one freed now would go under
            // its own feet: left running, which the owner's thread avoids.
            qCCritical(lcUtils) << "OwnThread::end - asked on the thread itself;" << t->objectName()
                                << "is left running";
            return;
        }
        t->quit();
        t->wait();
        handoff::take(t);
        delete t;
    }

private:
    QObject* m_object;
    QThread* m_thread;
};

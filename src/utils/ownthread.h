#pragma once

#include <QtCore/QObject>
#include <QtCore/QThread>

// The thread a service object lives on, owned by that object: started and the
// object moved onto it at construction, ended at destruction. A destruction
// that runs on the thread itself (deleteLater at shutdown) cannot wait for it;
// the thread then ends when control returns to its loop and frees itself.
class OwnThread {
public:
    explicit OwnThread(QObject* object)
        : m_thread(new QThread())
    {
        object->moveToThread(m_thread);
        m_thread->start(QThread::InheritPriority);
    }
    ~OwnThread() { end(); }
    OwnThread(const OwnThread&) = delete;
    OwnThread& operator=(const OwnThread&) = delete;

    QThread* thread() const { return m_thread; }
    bool isCurrent() const { return m_thread && QThread::currentThread() == m_thread; }

    // Quits and waits; idempotent.
    void end()
    {
        if (!m_thread)
            return;
        QThread* t = m_thread;
        m_thread = nullptr;
        t->quit();
        if (QThread::currentThread() == t) {
            QObject::connect(t, &QThread::finished, t, &QObject::deleteLater);
            return;
        }
        t->wait();
        delete t;
    }

private:
    QThread* m_thread;
};

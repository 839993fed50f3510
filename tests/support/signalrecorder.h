#pragma once

// Records one signal's arguments on the test thread. The signal may be emitted
// on another thread (a manager's, a task's, the network library's), where a
// signal spy would append unguarded, so the arguments reach a receiver living
// here through a queued connection; settle() delivers those already posted,
// and the QTRY macros deliver them while they wait.

#include <QtCore/QCoreApplication>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QVariant>

class SignalRecorder {
public:
    template <typename Sender, typename... Args>
    SignalRecorder(Sender* sender, void (Sender::*signal)(Args...))
    {
        QObject::connect(
            sender, signal, &m_receiver,
            [this](Args... args) { m_calls.append(QVariantList{QVariant::fromValue(args)...}); },
            Qt::QueuedConnection);
    }
    void settle() { QCoreApplication::sendPostedEvents(&m_receiver); }
    int size() const { return m_calls.size(); }
    int count() const { return m_calls.size(); }
    bool isEmpty() const { return m_calls.isEmpty(); }
    const QVariantList& at(int i) const { return m_calls.at(i); }
    const QVariantList& last() const { return m_calls.last(); }
    void clear() { m_calls.clear(); }
    // The first argument of every call, as T.
    template <typename T>
    QList<T> firsts() const
    {
        QList<T> out;
        for (const QVariantList& c : m_calls)
            out.append(c.value(0).value<T>());
        return out;
    }

private:
    QList<QVariantList> m_calls;
    QObject m_receiver;
};

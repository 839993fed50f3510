#pragma once

#include <QtCore/QCoreApplication>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QVariant>

// Records one signal's arguments on the test thread. The signal may be
// emitted on another thread, where a signal spy would append unguarded, so the
// arguments reach a receiver living here through a queued connection;
// settle() delivers those already posted.
class Recorder {
public:
    // The signal may be declared by a base class of the sender.
    template <typename Sender, typename Owner, typename... Args>
    Recorder(Sender* sender, void (Owner::*signal)(Args...))
    {
        QObject::connect(
            sender, signal, &m_receiver,
            [this](Args... args) { m_calls.append(QVariantList{QVariant::fromValue(args)...}); },
            Qt::QueuedConnection);
    }
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    void settle() { QCoreApplication::sendPostedEvents(&m_receiver); }
    int size() const { return m_calls.size(); }
    int count() const { return m_calls.size(); }
    bool isEmpty() const { return m_calls.isEmpty(); }
    const QVariantList& at(int i) const { return m_calls.at(i); }
    const QVariantList& last() const { return m_calls.last(); }
    void clear() { m_calls.clear(); }

private:
    QList<QVariantList> m_calls;
    QObject m_receiver;
};

#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>

#include <functional>

class QThread;

// The one thread on which keychain jobs are made, run and deleted. QtKeychain
// queues every job of the process through one executor object without a lock,
// made on the thread of the first job: jobs from several threads race on it,
// and a job deleted on one thread is still touched by the executor's queued
// call on another. So no other thread ever holds a job; they ask here.
class KeychainHome : public QObject {
public:
    enum class Op { Read, Write, Remove };
    struct Answer {
        bool done = false;   // false: no answer within the time limit
        int error = -1;      // QKeychain::Error when done
        QString text;        // what a read found
    };
    // Runs on the keychain thread: first with the answer or, after the time
    // limit, with done false; a job that answers after its limit calls again
    // with late true, so what the keychain did is still known.
    using Reply = std::function<void(const Answer& answer, bool late)>;

    // The process's home, started on first use; nullptr once the application
    // has ended (no keychain job then).
    static KeychainHome* instance();

    // Queues one job; false when it could not be queued (reply never runs).
    bool ask(Op op, const QString& service, const QString& key, const QString& value, int timeoutMs, Reply reply);
    bool isCurrent() const;

    // Ends the keychain thread; later asks get no keychain. Runs when the
    // application ends; a test calls it before it takes its session bus away
    // (a bus connection that closes under a running thread ends the process).
    static void end();

private:
    KeychainHome();
    ~KeychainHome() override;
    void run(Op op, const QString& service, const QString& key, const QString& value, int timeoutMs,
             const Reply& reply);

    QThread* m_thread;
};

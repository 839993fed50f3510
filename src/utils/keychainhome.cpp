/*
 * Runs keychain jobs on one thread that is started on first use. ask() queues run() to this
 * object, which lives on that thread; run() builds the job, arms a timer and starts it, and
 * whichever of the two comes first gives the first reply. instance() and end() share a pointer and
 * an ended flag under one mutex, and once end() has run no new home is made.
 */
#include "keychainhome.h"

#include "utils/handoff.h"
#include "utils/logcategories.h"

#include <qt5keychain/keychain.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDebug>
#include <QtCore/QMutex>
#include <QtCore/QThread>
#include <QtCore/QTimer>

#include <memory>

namespace {

QMutex g_homeMutex;
KeychainHome* g_home = nullptr;
bool g_homeEnded = false;

QKeychain::Job* keychainJob(KeychainHome::Op op, const QString& service, const QString& key, const QString& value)
{
    QKeychain::Job* job = nullptr;
    switch (op) {
    case KeychainHome::Op::Read:
        job = new QKeychain::ReadPasswordJob(service);
        break;
    case KeychainHome::Op::Write: {
        auto* writer = new QKeychain::WritePasswordJob(service);
        writer->setTextData(value);
        job = writer;
        break;
    }
    case KeychainHome::Op::Remove:
        job = new QKeychain::DeletePasswordJob(service);
        break;
    }
    job->setKey(key);
    // The job deletes itself after finished(), so its pointer must not be kept beyond that signal.
    job->setAutoDelete(true);
    // Without a keychain the job has to fail rather than store the secret in plain text.
    job->setInsecureFallback(false);
    return job;
}

} // namespace

KeychainHome::KeychainHome()
    : m_thread(new QThread())
{
    m_thread->setObjectName(QStringLiteral("keychain"));
    // From here on, calls and timers that use this object as context run on the keychain thread.
    moveToThread(m_thread);
    m_thread->start();
}

KeychainHome::~KeychainHome()
{
    // Runs after the thread has ended (see end()).
    delete m_thread;
}

KeychainHome* KeychainHome::instance()
{
    QMutexLocker lock(&g_homeMutex);
    if (g_homeEnded)
        return nullptr;
    if (!g_home) {
        if (!QCoreApplication::instance())
            return nullptr;
        g_home = new KeychainHome();
        // The thread ends with the application, before static objects go.
        qAddPostRoutine(&KeychainHome::end);
    }
    return g_home;
}

void KeychainHome::end()
{
    KeychainHome* home = nullptr;
    {
        QMutexLocker lock(&g_homeMutex);
        // Taken and marked ended under one lock, so instance() cannot make a second home in
        // between. A repeated end() finds null and returns.
        home = std::exchange(g_home, nullptr);
        g_homeEnded = true;
    }
    if (!home)
        return;
    // Jobs still out are dropped with the thread's objects; nobody waits on
    // them past their time limit.
    QThread* thread = home->m_thread;
    handoff::queuedCall(home, [home, thread] {
        // Done on the keychain thread, which alone may push the object away; after that it belongs
        // to no thread and can be deleted from this one.
        home->moveToThread(nullptr);
        thread->quit();
    });
    if (!thread->wait(5000)) {
        qCWarning(lcConfig) << "KeychainHome::end - the keychain thread did not end";
        return;   // left running: deleting it now would end the process
    }
    delete home;
}

bool KeychainHome::isCurrent() const
{
    return QThread::currentThread() == m_thread;
}

bool KeychainHome::ask(Op op, const QString& service, const QString& key, const QString& value, int timeoutMs,
                       Reply reply)
{
    return handoff::queuedCall(
        this, [this, op, service, key, value, timeoutMs, reply] { run(op, service, key, value, timeoutMs, reply); });
}

void KeychainHome::run(Op op, const QString& service, const QString& key, const QString& value, int timeoutMs,
                       const Reply& reply)
{
    QKeychain::Job* job = keychainJob(op, service, key, value);
    // Both below run on this thread only.
    auto answered = std::make_shared<bool>(false);
    QObject::connect(job, &QKeychain::Job::finished, this, [answered, reply](QKeychain::Job* j) {
        Answer answer;
        answer.done = true;
        answer.error = int(j->error());
        if (auto* reader = qobject_cast<QKeychain::ReadPasswordJob*>(j))
            answer.text = reader->textData();
        // With a limit of 5000 ms and an answer at 6000 ms, the timer replies first with done
        // false, then this replies with done true and late true.
        const bool late = *answered;
        *answered = true;
        reply(answer, late);
    });
    QTimer::singleShot(timeoutMs, this, [answered, reply] {
        if (*answered)
            return;
        *answered = true;
        reply(Answer(), false);
    });
    // Started last, so finished() cannot be emitted before it is connected.
    job->start();
}

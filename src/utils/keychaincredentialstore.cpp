/*
 * Reads, writes and removes secrets by handing jobs to KeychainHome's thread and recording the
 * answers in a Known shared with those jobs. Blocking calls go through ask(), which waits on a
 * condition variable; Async calls that need the keychain send their outcome through a carrier
 * object whose destruction queues the callback to the caller's thread. Either way settleRead() or
 * settleChange() updates the cache and the availability mark under Known's mutex. Once that mark
 * is 0, uncached reads and all changes fail without asking, until the answer to a job sent earlier
 * sets it to 1.
 */
#include "keychaincredentialstore.h"

#include "utils/handoff.h"
#include "utils/logcategories.h"

#include <qt5keychain/keychain.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDebug>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QThread>
#include <QtCore/QWaitCondition>

namespace {

// A waiting thread's wait outlasts the keychain thread's own time limit by
// this much, so that the answer (even "no answer in time") comes from there.
constexpr int kWaitGraceMs = 2000;

// OtherError counts as no keychain too, so one such answer stops further asking. Other errors,
// such as a denied access, fail the one request but leave the keychain marked as present.
bool noKeychain(int error)
{
    return error == QKeychain::NoBackendAvailable || error == QKeychain::NotImplemented
        || error == QKeychain::OtherError;
}

bool calledOnGuiThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

// Runs call on context's thread later, unless context is gone by then. The
// returned function is called once, on the keychain thread: it deletes a
// carrier object that was made here and connected to context while context
// surely lived; Qt queues its destroyed() call to context's thread and drops
// it with context.
std::function<void()> carrierTo(QObject* context, KeychainHome* home, std::function<void()> call)
{
    auto* carrier = new QObject();
    // What the keychain thread wrote before it let the carrier go is seen by
    // the call (a hand-off Qt makes inside itself, told to ThreadSanitizer).
    auto key = std::make_shared<char>();
    QObject::connect(carrier, &QObject::destroyed, context, [key, call = std::move(call)] {
        handoff::take(key.get());
        call();
    }, Qt::QueuedConnection);
    // The carrier has to belong to the keychain thread, where the reply deletes it. It is moved
    // from here because an object can only be pushed away by the thread it lives in.
    carrier->moveToThread(home->thread());
    return [carrier, key] {
        handoff::give(key.get());
        delete carrier;
    };
}

} // namespace

KeychainCredentialStore::KeychainCredentialStore(const QString& service, int timeoutMs)
    : m_service(service)
    , m_timeoutMs(timeoutMs)
{
}

// Takes the mutex itself, so it must not be called with that mutex held: a QMutex is not recursive
// by default.
int KeychainCredentialStore::available() const
{
    QMutexLocker lock(&m_known->mutex);
    return m_known->available;
}

// Records a read's answer (done false: none came in time) and gives its result.
CredentialStore::Result KeychainCredentialStore::settleRead(Known& known, const QString& key, bool done, int error,
                                                           const QString& text)
{
    QMutexLocker lock(&known.mutex);
    if (!done || noKeychain(error)) {
        qCDebug(lcConfig) << "KeychainCredentialStore::read - no keychain answered:" << (done ? error : -1);
        known.available = 0;
        return Result::Failed;
    }
    known.available = 1;
    if (error == QKeychain::EntryNotFound) {
        // The null value makes later reads answer NotFound without asking. Errors that return
        // Failed are not cached, so those keys can be asked for again.
        known.cache.insert(key, QString());
        return Result::NotFound;
    }
    if (error != QKeychain::NoError)
        return Result::Failed;
    known.cache.insert(key, text);
    return Result::Ok;
}

// Records a write's (value non-null) or removal's answer; true when the
// keychain now holds what was asked.
bool KeychainCredentialStore::settleChange(Known& known, const QString& key, const QString& value, bool done,
                                           int error)
{
    // Null alone marks a removal; write() and writeAsync() turn a null secret into an empty,
    // non-null one before it gets here.
    const bool removal = value.isNull();
    // Removing an entry that was not there counts as done, since the key is absent either way.
    const bool changed = done && (error == QKeychain::NoError || (removal && error == QKeychain::EntryNotFound));
    QMutexLocker lock(&known.mutex);
    if (!done || noKeychain(error)) {
        qCDebug(lcConfig) << "KeychainCredentialStore - no keychain answered a change:" << (done ? error : -1);
        known.available = 0;
        return false;
    }
    known.available = 1;
    // After a removal this stores null, which reads take as not found. A failed change leaves the
    // earlier cached value in place.
    if (changed)
        known.cache.insert(key, value);
    return changed;
}

KeychainHome::Answer KeychainCredentialStore::ask(KeychainHome::Op op, const QString& key, const QString& value)
{
    KeychainHome* home = KeychainHome::instance();
    // The keychain thread would be waiting for a job that only it can run, so it gets the empty
    // answer at once.
    if (!home || home->isCurrent())
        return KeychainHome::Answer();
    if (calledOnGuiThread())
        qCWarning(lcConfig) << "KeychainCredentialStore - the GUI thread waits on the keychain";
    struct Waiting {
        QMutex mutex;
        QWaitCondition answered;
        bool ready = false;
        KeychainHome::Answer answer;
    };
    // Shared with the reply, which may run after this function has stopped waiting and its locals
    // are gone.
    auto waiting = std::make_shared<Waiting>();
    const bool asked = home->ask(op, m_service, key, value, m_timeoutMs,
                                 [waiting](const KeychainHome::Answer& answer, bool late) {
                                     // The time limit has already answered this waiter, so a late
                                     // result is dropped here and, unlike in the Async calls, does
                                     // not reach Known.
                                     if (late)
                                         return;
                                     QMutexLocker lock(&waiting->mutex);
                                     waiting->answer = answer;
                                     waiting->ready = true;
                                     waiting->answered.wakeAll();
                                 });
    if (!asked)
        return KeychainHome::Answer();
    // With the default limit of 5000 ms the deadline lies 7000 ms ahead. One deadline serves the
    // whole loop, so a spurious wake-up does not start the time again.
    QDeadlineTimer deadline(m_timeoutMs + kWaitGraceMs);
    QMutexLocker lock(&waiting->mutex);
    // The flag is tested before the first wait because the answer may have come before the lock
    // was taken, and that wake-up would be missed.
    while (!waiting->ready) {
        if (!waiting->answered.wait(&waiting->mutex, deadline))
            break;
    }
    return waiting->ready ? waiting->answer : KeychainHome::Answer();
}

CredentialStore::Result KeychainCredentialStore::read(const QString& key, QString& secret)
{
    {
        QMutexLocker lock(&m_known->mutex);
        const auto cached = m_known->cache.constFind(key);
        if (cached != m_known->cache.constEnd()) {
            // Only null means not found; an empty, non-null string is a stored empty secret and is
            // returned as Ok.
            if (cached->isNull())
                return Result::NotFound;
            secret = *cached;
            return Result::Ok;
        }
        // Checked after the cache, so values already known are still served when no keychain
        // answers.
        if (m_known->available == 0)
            return Result::Failed;
    }
    const KeychainHome::Answer answer = ask(KeychainHome::Op::Read, key, QString());
    // An ask that could not be made also comes back with done false, so it marks the keychain as
    // unavailable just as a timeout does.
    const Result result = settleRead(*m_known, key, answer.done, answer.error, answer.text);
    if (result == Result::Ok)
        secret = answer.text;
    return result;
}

void KeychainCredentialStore::readAsync(const QString& key, QObject* context, ReadDone done)
{
    bool answerable = false;
    {
        QMutexLocker lock(&m_known->mutex);
        // Neither case needs the keychain thread, so the base class's readAsync() takes the call.
        answerable = m_known->cache.contains(key) || m_known->available == 0;
    }
    KeychainHome* home = answerable ? nullptr : KeychainHome::instance();
    if (!home) {
        CredentialStore::readAsync(key, context, std::move(done));
        return;
    }
    // Starts as Failed, which is what done receives if the job cannot be queued.
    auto outcome = std::make_shared<QPair<Result, QString>>(Result::Failed, QString());
    const auto send = carrierTo(context, home, [outcome, done] { done(outcome->first, outcome->second); });
    const bool asked = home->ask(KeychainHome::Op::Read, m_service, key, QString(), m_timeoutMs,
                                 [known = m_known, key, outcome, send](const KeychainHome::Answer& a, bool late) {
                                     // Settled before late is checked, so a late answer still
                                     // fills the cache and can set availability back to 1, though
                                     // done is not called a second time.
                                     const Result result = settleRead(*known, key, a.done, a.error, a.text);
                                     if (late)
                                         return;
                                     *outcome = qMakePair(result, result == Result::Ok ? a.text : QString());
                                     send();
                                 });
    // The reply never runs for a job that was not queued, so the caller has to be answered from
    // here.
    if (!asked)
        send();
}

bool KeychainCredentialStore::write(const QString& key, const QString& secret)
{
    // Only a known 0 is turned away; while availability is -1 the write itself finds out whether a
    // keychain answers.
    if (available() == 0)
        return false;
    // A null value would be taken for a removal by settleChange() and cached as not found.
    const QString value = secret.isNull() ? QStringLiteral("") : secret;
    const KeychainHome::Answer answer = ask(KeychainHome::Op::Write, key, value);
    return settleChange(*m_known, key, value, answer.done, answer.error);
}

bool KeychainCredentialStore::remove(const QString& key)
{
    if (available() == 0)
        return false;
    const KeychainHome::Answer answer = ask(KeychainHome::Op::Remove, key, QString());
    return settleChange(*m_known, key, QString(), answer.done, answer.error);
}

void KeychainCredentialStore::writeAsync(const QString& key, const QString& secret, QObject* context, WriteDone done)
{
    change(KeychainHome::Op::Write, key, secret.isNull() ? QStringLiteral("") : secret, context, std::move(done));
}

void KeychainCredentialStore::removeAsync(const QString& key, QObject* context, WriteDone done)
{
    change(KeychainHome::Op::Remove, key, QString(), context, std::move(done));
}

void KeychainCredentialStore::change(KeychainHome::Op op, const QString& key, const QString& value, QObject* context,
                                     WriteDone done)
{
    KeychainHome* home = available() == 0 ? nullptr : KeychainHome::instance();
    if (!home) {
        if (done)
            handoff::queuedCall(context, [done] { done(false); });
        return;
    }
    // What the keychain did is known whenever it answers, late or after the
    // caller went; the caller is answered once, by the job or the time limit.
    auto kept = std::make_shared<bool>(false);
    // Stays empty when the caller gave no callback: the job still runs and Known is still updated,
    // but no carrier is made.
    std::function<void()> send;
    if (done)
        send = carrierTo(context, home, [kept, done] { done(*kept); });
    const bool asked = home->ask(op, m_service, key, value, m_timeoutMs,
                                 [known = m_known, key, value, kept, send](const KeychainHome::Answer& a, bool late) {
                                     const bool changed = settleChange(*known, key, value, a.done, a.error);
                                     if (late || !send)
                                         return;
                                     *kept = changed;
                                     send();
                                 });
    if (!asked && send)
        send();
}

bool KeychainCredentialStore::isAvailable()
{
    // The probe entry need not exist: EntryNotFound is an answer and gives 1, while a timeout or a
    // missing backend gives 0. The read blocks, but only while availability is still unknown.
    if (available() < 0) {
        QString ignored;
        read(QStringLiteral("probe"), ignored);
    }
    return available() == 1;
}

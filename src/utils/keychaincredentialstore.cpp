#include "keychaincredentialstore.h"

#include "utils/logcategories.h"

#include <qt5keychain/keychain.h>

#include <QtCore/QDebug>
#include <QtCore/QEventLoop>
#include <QtCore/QTimer>

#include <memory>

namespace {

struct Outcome {
    bool done = false;
    QKeychain::Error error = QKeychain::OtherError;
    QString text;
};

// Runs job and waits for its answer at most timeoutMs. The job deletes itself
// once finished, also when the wait gave up first.
std::shared_ptr<Outcome> runJob(QKeychain::Job* job, int timeoutMs)
{
    auto outcome = std::make_shared<Outcome>();
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    QEventLoop loop;
    QObject::connect(job, &QKeychain::Job::finished, &loop, [outcome, &loop](QKeychain::Job* j) {
        outcome->done = true;
        outcome->error = j->error();
        if (auto* reader = qobject_cast<QKeychain::ReadPasswordJob*>(j))
            outcome->text = reader->textData();
        loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    job->start();
    if (!outcome->done)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return outcome;
}

bool backendMissing(QKeychain::Error error)
{
    return error == QKeychain::NoBackendAvailable || error == QKeychain::NotImplemented
        || error == QKeychain::OtherError;
}

} // namespace

KeychainCredentialStore::KeychainCredentialStore(const QString& service, int timeoutMs)
    : m_service(service)
    , m_timeoutMs(timeoutMs)
{
}

int KeychainCredentialStore::available() const
{
    QMutexLocker lock(&m_known->mutex);
    return m_known->available;
}

// Records a read's answer (done false: none came in time) and gives its result.
CredentialStore::Result KeychainCredentialStore::settle(Known& known, const QString& key, bool done, int error,
                                                       const QString& text)
{
    QMutexLocker lock(&known.mutex);
    if (!done || backendMissing(QKeychain::Error(error))) {
        qCDebug(lcConfig) << "KeychainCredentialStore::read - no keychain answered:" << (done ? error : -1);
        known.available = 0;
        return Result::Failed;
    }
    known.available = 1;
    if (error == QKeychain::EntryNotFound) {
        known.cache.insert(key, QString());
        return Result::NotFound;
    }
    if (error != QKeychain::NoError)
        return Result::Failed;
    known.cache.insert(key, text);
    return Result::Ok;
}

CredentialStore::Result KeychainCredentialStore::read(const QString& key, QString& secret)
{
    {
        QMutexLocker lock(&m_known->mutex);
        const auto cached = m_known->cache.constFind(key);
        if (cached != m_known->cache.constEnd()) {
            if (cached->isNull())
                return Result::NotFound;
            secret = *cached;
            return Result::Ok;
        }
        if (m_known->available == 0)
            return Result::Failed;
    }
    auto* job = new QKeychain::ReadPasswordJob(m_service);
    job->setKey(key);
    const auto outcome = runJob(job, m_timeoutMs);
    const Result result = settle(*m_known, key, outcome->done, int(outcome->error), outcome->text);
    if (result == Result::Ok)
        secret = outcome->text;
    return result;
}

void KeychainCredentialStore::readAsync(const QString& key, QObject* context, ReadDone done)
{
    bool answerable = false;
    {
        QMutexLocker lock(&m_known->mutex);
        answerable = m_known->cache.contains(key) || m_known->available == 0;
    }
    if (answerable) {
        CredentialStore::readAsync(key, context, std::move(done));
        return;
    }
    auto* job = new QKeychain::ReadPasswordJob(m_service);
    job->setKey(key);
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    // Answered once: by the job or by the time limit, whichever comes first.
    auto answered = std::make_shared<bool>(false);
    auto finish = [known = m_known, key, done, answered](bool inTime, int error, const QString& text) {
        if (*answered)
            return;
        *answered = true;
        const Result result = settle(*known, key, inTime, error, text);
        done(result, result == Result::Ok ? text : QString());
    };
    QObject::connect(job, &QKeychain::Job::finished, context, [finish](QKeychain::Job* j) {
        auto* reader = qobject_cast<QKeychain::ReadPasswordJob*>(j);
        finish(true, int(j->error()), reader ? reader->textData() : QString());
    });
    QTimer::singleShot(m_timeoutMs, context, [finish]() { finish(false, QKeychain::OtherError, QString()); });
    job->start();
}

bool KeychainCredentialStore::write(const QString& key, const QString& secret)
{
    if (available() == 0)
        return false;
    auto* job = new QKeychain::WritePasswordJob(m_service);
    job->setKey(key);
    job->setTextData(secret);
    const auto outcome = runJob(job, m_timeoutMs);
    if (!outcome->done || outcome->error != QKeychain::NoError) {
        qCDebug(lcConfig) << "KeychainCredentialStore::write - failed:" << (outcome->done ? int(outcome->error) : -1);
        if (!outcome->done || backendMissing(outcome->error)) {
            QMutexLocker lock(&m_known->mutex);
            m_known->available = 0;
        }
        return false;
    }
    QMutexLocker lock(&m_known->mutex);
    m_known->available = 1;
    m_known->cache.insert(key, secret);
    return true;
}

void KeychainCredentialStore::writeAsync(const QString& key, const QString& secret, QObject* context, WriteDone done)
{
    auto* job = new QKeychain::WritePasswordJob(m_service);
    job->setTextData(secret);
    changeAsync(job, key, secret.isNull() ? QStringLiteral("") : secret, context, std::move(done));
}

void KeychainCredentialStore::removeAsync(const QString& key, QObject* context, WriteDone done)
{
    changeAsync(new QKeychain::DeletePasswordJob(m_service), key, QString(), context, std::move(done));
}

void KeychainCredentialStore::changeAsync(
    QKeychain::Job* job, const QString& key, const QString& value, QObject* context, WriteDone done)
{
    job->setKey(key);
    if (available() == 0) {
        delete job;
        QMetaObject::invokeMethod(
            context, [done]() { if (done) done(false); }, Qt::QueuedConnection);
        return;
    }
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    const bool removal = value.isNull();
    auto changed = [removal](QKeychain::Error e) {
        return e == QKeychain::NoError || (removal && e == QKeychain::EntryNotFound);
    };
    // What the keychain did is known whenever it answers, late or after the
    // caller went; the caller is answered once, by the job or the time limit.
    QObject::connect(job, &QKeychain::Job::finished, job, [known = m_known, key, value, changed](QKeychain::Job* j) {
        QMutexLocker lock(&known->mutex);
        known->available = backendMissing(j->error()) ? 0 : 1;
        if (changed(j->error()))
            known->cache.insert(key, value);
    });
    auto answered = std::make_shared<bool>(false);
    auto finish = [known = m_known, done, answered, changed](bool inTime, int error) {
        if (*answered)
            return;
        *answered = true;
        if (!inTime) {
            qCDebug(lcConfig) << "KeychainCredentialStore::changeAsync - no keychain answered in time";
            QMutexLocker lock(&known->mutex);
            known->available = 0;
        }
        if (done)
            done(inTime && changed(QKeychain::Error(error)));
    };
    QObject::connect(job, &QKeychain::Job::finished, context, [finish](QKeychain::Job* j) { finish(true, int(j->error())); });
    QTimer::singleShot(m_timeoutMs, context, [finish]() { finish(false, QKeychain::OtherError); });
    job->start();
}

bool KeychainCredentialStore::remove(const QString& key)
{
    if (available() == 0)
        return false;
    auto* job = new QKeychain::DeletePasswordJob(m_service);
    job->setKey(key);
    const auto outcome = runJob(job, m_timeoutMs);
    QMutexLocker lock(&m_known->mutex);
    if (!outcome->done || backendMissing(outcome->error)) {
        m_known->available = 0;
        return false;
    }
    m_known->available = 1;
    m_known->cache.insert(key, QString());
    return outcome->error == QKeychain::NoError || outcome->error == QKeychain::EntryNotFound;
}

bool KeychainCredentialStore::isAvailable()
{
    if (available() < 0) {
        QString ignored;
        read(QStringLiteral("probe"), ignored);
    }
    return available() == 1;
}

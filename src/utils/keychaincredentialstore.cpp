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

CredentialStore::Result KeychainCredentialStore::read(const QString& key, QString& secret)
{
    const auto cached = m_cache.constFind(key);
    if (cached != m_cache.constEnd()) {
        if (cached->isNull())
            return Result::NotFound;
        secret = *cached;
        return Result::Ok;
    }
    if (m_available == 0)
        return Result::Failed;
    auto* job = new QKeychain::ReadPasswordJob(m_service);
    job->setKey(key);
    const auto outcome = runJob(job, m_timeoutMs);
    if (!outcome->done || backendMissing(outcome->error)) {
        qCDebug(lcConfig) << "KeychainCredentialStore::read - no keychain answered:"
                 << (outcome->done ? int(outcome->error) : -1);
        m_available = 0;
        return Result::Failed;
    }
    m_available = 1;
    if (outcome->error == QKeychain::EntryNotFound) {
        m_cache.insert(key, QString());
        return Result::NotFound;
    }
    if (outcome->error != QKeychain::NoError)
        return Result::Failed;
    m_cache.insert(key, outcome->text);
    secret = outcome->text;
    return Result::Ok;
}

bool KeychainCredentialStore::write(const QString& key, const QString& secret)
{
    if (m_available == 0)
        return false;
    auto* job = new QKeychain::WritePasswordJob(m_service);
    job->setKey(key);
    job->setTextData(secret);
    const auto outcome = runJob(job, m_timeoutMs);
    if (!outcome->done || outcome->error != QKeychain::NoError) {
        qCDebug(lcConfig) << "KeychainCredentialStore::write - failed:" << (outcome->done ? int(outcome->error) : -1);
        if (!outcome->done || backendMissing(outcome->error))
            m_available = 0;
        return false;
    }
    m_available = 1;
    m_cache.insert(key, secret);
    return true;
}

bool KeychainCredentialStore::remove(const QString& key)
{
    if (m_available == 0)
        return false;
    auto* job = new QKeychain::DeletePasswordJob(m_service);
    job->setKey(key);
    const auto outcome = runJob(job, m_timeoutMs);
    if (!outcome->done || backendMissing(outcome->error)) {
        m_available = 0;
        return false;
    }
    m_available = 1;
    m_cache.insert(key, QString());
    return outcome->error == QKeychain::NoError || outcome->error == QKeychain::EntryNotFound;
}

bool KeychainCredentialStore::isAvailable()
{
    if (m_available < 0) {
        QString ignored;
        read(QStringLiteral("probe"), ignored);
    }
    return m_available == 1;
}

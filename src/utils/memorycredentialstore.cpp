/*
 * Guards a hash of secrets and an availability flag with one mutex; switching the flag off makes
 * reads, writes and removals fail but keeps the stored values.
 */
#include "memorycredentialstore.h"

#include <QtCore/QMutexLocker>

CredentialStore::Result MemoryCredentialStore::read(const QString& key, QString& secret)
{
    QMutexLocker lock(&m_mutex);
    if (!m_available)
        return Result::Failed;
    const auto it = m_values.constFind(key);
    // The caller's secret is left untouched unless the result is Ok.
    if (it == m_values.constEnd())
        return Result::NotFound;
    secret = it.value();
    return Result::Ok;
}

bool MemoryCredentialStore::write(const QString& key, const QString& secret)
{
    QMutexLocker lock(&m_mutex);
    if (!m_available)
        return false;
    m_values.insert(key, secret);
    return true;
}

bool MemoryCredentialStore::remove(const QString& key)
{
    QMutexLocker lock(&m_mutex);
    if (!m_available)
        return false;
    // Removing an absent key also counts as success.
    m_values.remove(key);
    return true;
}

bool MemoryCredentialStore::isAvailable()
{
    QMutexLocker lock(&m_mutex);
    return m_available;
}

void MemoryCredentialStore::setAvailable(bool available)
{
    QMutexLocker lock(&m_mutex);
    m_available = available;
}

bool MemoryCredentialStore::contains(const QString& key) const
{
    QMutexLocker lock(&m_mutex);
    // Ignores m_available, so it still answers while read() returns Failed.
    return m_values.contains(key);
}

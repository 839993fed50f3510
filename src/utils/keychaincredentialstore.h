#pragma once

#include "credentialstore.h"

#include <QtCore/QHash>
#include <QtCore/QString>

// Secrets in the operating system's keychain through QtKeychain. Each call
// waits (in a local event loop, bounded) for the keychain's answer; values
// read or written are cached for the life of the process.
class KeychainCredentialStore : public CredentialStore {
public:
    explicit KeychainCredentialStore(const QString& service = QStringLiteral("zandoril"), int timeoutMs = 5000);

    Result read(const QString& key, QString& secret) override;
    bool write(const QString& key, const QString& secret) override;
    bool remove(const QString& key) override;
    bool isAvailable() override;

private:
    QString m_service;
    int m_timeoutMs;
    QHash<QString, QString> m_cache;
    int m_available = -1;   // -1 unknown, 0 no keychain answered, 1 answered
};

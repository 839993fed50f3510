#pragma once

#include "credentialstore.h"

#include <QtCore/QHash>
#include <QtCore/QMutex>
#include <QtCore/QString>

#include <memory>

// Secrets in the operating system's keychain through QtKeychain. readAsync
// returns at once and answers when the keychain does (or after the time limit,
// as Failed); the other calls wait (in a local event loop, bounded) for the
// answer. Values read or written are cached for the life of the store. Besides
// the GUI thread, threads with an event loop of their own (services, queues)
// may call it: what it knows is guarded.
class KeychainCredentialStore : public CredentialStore {
public:
    explicit KeychainCredentialStore(const QString& service = QStringLiteral("zandoril"), int timeoutMs = 5000);

    Result read(const QString& key, QString& secret) override;
    void readAsync(const QString& key, QObject* context, ReadDone done) override;
    bool write(const QString& key, const QString& secret) override;
    bool remove(const QString& key) override;
    bool isAvailable() override;

private:
    // What the store knows; shared with reads still under way, which may
    // answer after the store is gone.
    struct Known {
        QMutex mutex;                    // guards the two below
        QHash<QString, QString> cache;   // a null value: not found
        int available = -1;              // -1 unknown, 0 no keychain answered, 1 answered
    };
    int available() const;
    static Result settle(Known& known, const QString& key, bool done, int error, const QString& text);

    QString m_service;
    int m_timeoutMs;
    std::shared_ptr<Known> m_known = std::make_shared<Known>();
};

#pragma once

#include "credentialstore.h"

#include <QtCore/QHash>
#include <QtCore/QMutex>
#include <QtCore/QString>

#include <memory>

namespace QKeychain {
class Job;
}

// Secrets in the operating system's keychain through QtKeychain. The Async
// calls return at once and answer when the keychain does (or after the time
// limit, as a failure); the other calls wait (in a local event loop, bounded)
// for the answer. Values read or written are cached for the life of the store.
// A keychain may answer a read and never a write (one waiting on a prompt no
// one sees): a write that is not answered in time counts as no keychain.
// Besides the GUI thread, threads with an event loop of their own (services,
// queues) may call it: what it knows is guarded.
class KeychainCredentialStore : public CredentialStore {
public:
    explicit KeychainCredentialStore(const QString& service = QStringLiteral("zandoril"), int timeoutMs = 5000);

    Result read(const QString& key, QString& secret) override;
    void readAsync(const QString& key, QObject* context, ReadDone done) override;
    bool write(const QString& key, const QString& secret) override;
    bool remove(const QString& key) override;
    void writeAsync(const QString& key, const QString& secret, QObject* context, WriteDone done) override;
    void removeAsync(const QString& key, QObject* context, WriteDone done) override;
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
    // Runs a write or delete job without waiting; value is what the key holds
    // once it succeeds (a null text: nothing).
    void changeAsync(QKeychain::Job* job, const QString& key, const QString& value, QObject* context, WriteDone done);

    QString m_service;
    int m_timeoutMs;
    std::shared_ptr<Known> m_known = std::make_shared<Known>();
};

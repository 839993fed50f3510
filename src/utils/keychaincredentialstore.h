#pragma once

#include "credentialstore.h"
#include "keychainhome.h"

#include <QtCore/QHash>
#include <QtCore/QMutex>
#include <QtCore/QString>

#include <memory>

// Secrets in the operating system's keychain through QtKeychain. Every job
// runs on the keychain's own thread (KeychainHome); this store only asks it.
// The Async calls return at once and answer on the context's thread when the
// keychain does (or after the time limit, as a failure); the other calls block
// their thread, bounded, until the answer comes, and are meant for worker
// threads (services, queues), never the GUI thread. Values read or written are
// cached for the life of the store. A keychain may answer a read and never a
// write (one waiting on a prompt no one sees): a write that is not answered in
// time counts as no keychain.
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
    // What the store knows; shared with jobs still under way, which may
    // answer after the store is gone.
    struct Known {
        QMutex mutex;                    // guards the two below
        QHash<QString, QString> cache;   // a null value: not found
        int available = -1;              // -1 unknown, 0 no keychain answered, 1 answered
    };
    int available() const;
    static Result settleRead(Known& known, const QString& key, bool done, int error, const QString& text);
    static bool settleChange(Known& known, const QString& key, const QString& value, bool done, int error);
    // Asks the keychain thread and waits for its answer (done false when none
    // came in time, or when this is the keychain thread itself).
    KeychainHome::Answer ask(KeychainHome::Op op, const QString& key, const QString& value);
    // A write (value) or removal without waiting; done runs on context's thread.
    void change(KeychainHome::Op op, const QString& key, const QString& value, QObject* context, WriteDone done);

    QString m_service;
    int m_timeoutMs;
    std::shared_ptr<Known> m_known = std::make_shared<Known>();
};

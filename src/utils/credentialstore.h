#pragma once

#include <QtCore/QString>

#include <functional>

class QObject;

// Where remembered secrets live: the operating system's keychain in the
// client, memory in tests. The Async calls never wait and suit the GUI thread;
// the others wait for the answer, bounded, and belong on worker threads.
class CredentialStore {
public:
    enum class Result { Ok, NotFound, Failed };
    using ReadDone = std::function<void(Result result, const QString& secret)>;
    using WriteDone = std::function<void(bool ok)>;

    virtual ~CredentialStore() = default;

    // Failed: no keychain answered (the secret cannot be remembered).
    virtual Result read(const QString& key, QString& secret) = 0;
    // Starts a read and returns at once; done runs later on context's thread,
    // once, unless context is gone by then. The base answers from read().
    virtual void readAsync(const QString& key, QObject* context, ReadDone done);
    virtual bool write(const QString& key, const QString& secret) = 0;
    virtual bool remove(const QString& key) = 0;
    // Start a write or a removal and return at once; done (which may be empty)
    // runs later on context's thread, once, unless context is gone by then.
    // The base writes at once through write() and remove() (for stores that
    // never wait) and answers later.
    virtual void writeAsync(const QString& key, const QString& secret, QObject* context, WriteDone done);
    virtual void removeAsync(const QString& key, QObject* context, WriteDone done);
    // Whether secrets can be kept at all (a keychain answered).
    virtual bool isAvailable() = 0;

    // The process-wide store; the keychain one unless a test installed another.
    static CredentialStore* instance();
    // Installs store (owned by the caller; nullptr restores the default).
    static void setInstance(CredentialStore* store);
};

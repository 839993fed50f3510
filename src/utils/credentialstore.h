#pragma once

#include <QtCore/QString>

// Where remembered secrets live: the operating system's keychain in the
// client, memory in tests. Calls are synchronous and made on the GUI thread.
class CredentialStore {
public:
    enum class Result { Ok, NotFound, Failed };

    virtual ~CredentialStore() = default;

    // Failed: no keychain answered (the secret cannot be remembered).
    virtual Result read(const QString& key, QString& secret) = 0;
    virtual bool write(const QString& key, const QString& secret) = 0;
    virtual bool remove(const QString& key) = 0;
    // Whether secrets can be kept at all (a keychain answered).
    virtual bool isAvailable() = 0;

    // The process-wide store; the keychain one unless a test installed another.
    static CredentialStore* instance();
    // Installs store (owned by the caller; nullptr restores the default).
    static void setInstance(CredentialStore* store);
};

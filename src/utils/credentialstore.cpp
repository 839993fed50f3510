#include "credentialstore.h"

#include "keychaincredentialstore.h"

#include <QtCore/QMetaObject>
#include <QtCore/QObject>

#include <atomic>

namespace {
std::atomic<CredentialStore*> g_override{nullptr};
}

CredentialStore* CredentialStore::instance()
{
    if (CredentialStore* store = g_override.load())
        return store;
    static KeychainCredentialStore keychain;
    return &keychain;
}

void CredentialStore::setInstance(CredentialStore* store)
{
    g_override.store(store);
}

void CredentialStore::readAsync(const QString& key, QObject* context, ReadDone done)
{
    QMetaObject::invokeMethod(
        context,
        [this, key, done]() {
            QString secret;
            const Result result = read(key, secret);
            done(result, secret);
        },
        Qt::QueuedConnection);
}

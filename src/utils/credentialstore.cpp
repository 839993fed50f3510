/*
 * Picks the process-wide store and gives stores default asynchronous calls built on their
 * synchronous ones. A write or removal runs on the caller's thread before the call returns, while
 * a read is queued whole and runs on context's thread.
 */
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
    // Built on the first call that finds no override, so a store installed earlier keeps the
    // keychain one from being constructed.
    static KeychainCredentialStore keychain;
    return &keychain;
}

void CredentialStore::setInstance(CredentialStore* store)
{
    g_override.store(store);
}

namespace {
void answerLater(QObject* context, const CredentialStore::WriteDone& done, bool ok)
{
    if (done)
        QMetaObject::invokeMethod(context, [done, ok]() { done(ok); }, Qt::QueuedConnection);
}
} // namespace

// A store that answers at once changes now; only the answer waits for the event loop.
void CredentialStore::writeAsync(const QString& key, const QString& secret, QObject* context, WriteDone done)
{
    answerLater(context, done, write(key, secret));
}

void CredentialStore::removeAsync(const QString& key, QObject* context, WriteDone done)
{
    answerLater(context, done, remove(key));
}

void CredentialStore::readAsync(const QString& key, QObject* context, ReadDone done)
{
    // Deleting context cancels the read, deleting the store does not: this must outlive the queued
    // call.
    QMetaObject::invokeMethod(
        context,
        [this, key, done]() {
            QString secret;
            const Result result = read(key, secret);
            done(result, secret);
        },
        Qt::QueuedConnection);
}

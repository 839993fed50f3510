#include "credentialstore.h"

#include "keychaincredentialstore.h"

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

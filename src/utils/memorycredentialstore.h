#pragma once

#include "credentialstore.h"

#include <QtCore/QHash>
#include <QtCore/QMutex>

// Secrets kept in memory only; setAvailable(false) plays a machine without a keychain.
class MemoryCredentialStore : public CredentialStore {
public:
    Result read(const QString& key, QString& secret) override;
    bool write(const QString& key, const QString& secret) override;
    bool remove(const QString& key) override;
    bool isAvailable() override;

    void setAvailable(bool available);
    bool contains(const QString& key) const;

private:
    mutable QMutex m_mutex;
    QHash<QString, QString> m_values;
    bool m_available = true;
};

#pragma once

#include <QtCore/QMetaType>
#include <QtCore/QString>

// Where a network operation goes: the session's own device (kind 0) or an
// external share link (kind 1, with its share id and extraction code).
class NetworkShare {
public:
    explicit NetworkShare(int kind = 0);

    // A new target of that kind with the link's share id and code.
    [[nodiscard]] static NetworkShare set(int kind, const QString& shareId, const QString& code);
    // A share link's target (kind 1).
    static NetworkShare extlink(const QString& shareId, const QString& code);

    int kind() const { return m_kind; }
    QString shareId() const { return m_shareId; }
    QString code() const { return m_code; }

private:
    int m_kind = 0;
    QString m_shareId;
    QString m_code;
};

Q_DECLARE_METATYPE(NetworkShare)

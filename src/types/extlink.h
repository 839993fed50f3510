#pragma once

#include <QtCore/QMetaType>
#include <QtCore/QString>
#include <QtCore/QVariantMap>

// One share link: a received one (cloud information, token, local row) or one
// of the user's own on a device.
class Extlink {
public:
    qint64 oid = -1;            // row id in qv_extlink_list, -1 until read from it
    QString modify_date;
    QString create_date;
    qint64 createdDate = 0;     // ms since the epoch
    qint64 reportCount = 0;
    QString shareId;
    QString deviceId;
    QString deviceName;
    QString title;
    QString userId;
    QString userNickname;
    bool extractedCode = true;  // whether the link needs an extraction code
    QString url;
    QString code;
    qint64 fileId = 0;          // the device's id of the link
    QString deviceToken;        // secret: never in the map form, a log or the database
    QString dcsCookie;          // secret, as deviceToken
    int userVisitTime = 0;
    int resVisitTime = 0;

    // The QML map form: 16 keys; oid, deviceToken and dcsCookie stay out.
    QVariantMap toJsonValue() const;
    // Reads the map form but "userId"; an empty map changes nothing.
    void fromJsonValue(const QVariantMap& map);
    bool self(const QString& id) const { return shareId == id; }
    // Title, url, "Code:" and the code on four lines.
    QString shareTo() const;
    // The url, with "&code=" and the code when there is one.
    QString copyTo() const;
};

Q_DECLARE_METATYPE(Extlink)

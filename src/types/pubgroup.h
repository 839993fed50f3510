#pragma once

#include <QtCore/QList>
#include <QtCore/QMetaType>
#include <QtCore/QString>
#include <QtCore/QVariantMap>

// One public group: a shared area on a disk of the device.
struct PubGroup {
    int gId = 0;
    QString gName;
    QString ower; // the owner's access id
    QString userName;
    int memberAuthority = 0; // the signed-in user's right: 0 manager, 1 editor, 2 browse only
    int status = 0;
    qint64 totalSize = 0;
    QString diskSerial;
    qint64 createTime = 0;
    qint64 lastModified = 0;

    // The map QML sees: the ten field names as keys, 64-bit values as numbers.
    QVariantMap toJsonValue() const;
    // Reads the map back; an empty map changes nothing, a missing key resets its field.
    void fromJsonValue(const QVariantMap& map);
    // May the signed-in user add files to the group and change them (editor or
    // manager)? The one rule of the group's right: the group's pages (their
    // menus and tool bar, a drop on them) and the folder picker all ask it.
    bool isAuth() const { return memberAuthority < 2; }
};

Q_DECLARE_METATYPE(PubGroup)

#pragma once

#include <QtCore/QList>
#include <QtCore/QMetaType>
#include <QtCore/QString>
#include <QtCore/QVariantMap>

// A destination folder or storage root (disk, outside storage, Samba share, safe
// box, public group).
struct ZrFolderInfo {
    qint64 fid = 0; // folder id on its disk, 0 for a storage root
    QString name;
    QString filePath;
    bool isDevice = false;
    qint64 lastModified = 0;
    QString serialNo;
    qint64 groupId = 0;
    int type = 0;
    int diskType = 0;
    qint64 freeCapacity = 0;
    qint64 totalCapacity = 0;
    bool isSafeBox = false;
    QString upPath;
    QString caption; // heading the folder picker lists the root under; not in the map

    // The map form the folder picker returns: 13 keys, the 64-bit values as
    // numbers. Reading an empty map changes nothing.
    QVariantMap toJsonValue() const;
    void fromJsonValue(const QVariantMap& map);
};

Q_DECLARE_METATYPE(ZrFolderInfo)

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

    // Folder kinds (diskType), as the folder picker gives them.
    enum Kind { DiskKind = 0, UsbKind = 1, SambaKind = 2, GroupKind = 3 };
    // An outside storage's folder (USB disk, SD card, Samba share) is reached
    // by its path; disk and group folders by their id, whatever path they
    // carry for display.
    bool isOutside() const { return !filePath.isEmpty() && (diskType == UsbKind || diskType == SambaKind); }

    // The map form the folder picker returns: 13 keys, the 64-bit values as
    // numbers. Reading an empty map changes nothing.
    QVariantMap toJsonValue() const;
    void fromJsonValue(const QVariantMap& map);
};

Q_DECLARE_METATYPE(ZrFolderInfo)

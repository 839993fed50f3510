#pragma once

#include <QtCore/QList>
#include <QtCore/QMetaType>
#include <QtCore/QString>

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
    QString caption;
};

Q_DECLARE_METATYPE(ZrFolderInfo)

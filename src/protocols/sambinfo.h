#pragma once

#include <QtCore/QList>
#include <QtCore/QMetaType>
#include <QtCore/QString>

// One Samba share known to the device.
struct SambInfo {
    QString name;
    qint64 freeSpace = 0;
    qint64 totalSpace = 0;
    QString serialNo;
    QString filePath;
};

Q_DECLARE_METATYPE(SambInfo)

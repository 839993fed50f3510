#pragma once

#include <QtCore/QList>
#include <QtCore/QMetaType>
#include <QtCore/QString>

// One disk of the device.
struct DiskInfo {
    int dataType = 1; // never on the wire: which list produced the disk
    QString name;
    qint64 userdCapacity = 0;
    qint64 capacity = 0;
    QString serialNo;
    QString diskSn;
    QString internalPath;
    int status = 0;
    int diskType = 0;
    int diskMountStatus = 0;
    int partitionNum = 0;
    bool isDiskInit = false;
};

Q_DECLARE_METATYPE(DiskInfo)
Q_DECLARE_METATYPE(QList<DiskInfo>)

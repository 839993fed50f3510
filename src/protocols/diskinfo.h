#pragma once

#include <QtCore/QList>
#include <QtCore/QMetaType>
#include <QtCore/QString>
#include <QtCore/QVariantMap>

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

    // The selected-disk map the disk lists hand to the pages (64-bit values as
    // numbers); an empty map means no disk is selected.
    QVariantMap toSelectedMap() const
    {
        return QVariantMap {
            { QStringLiteral("DiskName"), name },
            { QStringLiteral("UserdCapacity"), userdCapacity },
            { QStringLiteral("Capacity"), capacity },
            { QStringLiteral("SerialNo"), serialNo },
            { QStringLiteral("DiskSn"), diskSn },
            { QStringLiteral("InternalPath"), internalPath },
            { QStringLiteral("Status"), status },
            { QStringLiteral("DiskType"), diskType },
            { QStringLiteral("DataType"), dataType },
            { QStringLiteral("DiskMountStatus"), diskMountStatus },
            { QStringLiteral("PartitionNum"), partitionNum },
            { QStringLiteral("IsDiskInit"), isDiskInit },
        };
    }
};

Q_DECLARE_METATYPE(DiskInfo)
Q_DECLARE_METATYPE(QList<DiskInfo>)

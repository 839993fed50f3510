#pragma once

#include "diskinfo.h"

#include <QtCore/QList>
#include <QtCore/QMetaType>
#include <QtCore/QString>

// The device's own detail with its disks.
struct DeviceInfo2 {
    int devicePermission = 0;
    int userNum = 0;
    qint64 capacity = 0;
    qint64 userSize = 0;
    qint64 residualCapacity = 0;
    qint64 userdCapacity = 0;
    bool hasOperateCode = false;
    bool hasSafetyBoxCode = false;
    QString locationIp;
    QString appCode; // decimal text of the device's number
    QString appName;
    QString mac;
    QString ssid;
    int diskModel = 0;
    int diskNum = 0;
    int mountStatus = 0;
    int uploadPermission = 0;
    bool isUploadFile = false;
    qint64 limitCapacity = 0; // the user's quota, kept whole
    QList<DiskInfo> diskInfo;
};

Q_DECLARE_METATYPE(DeviceInfo2)

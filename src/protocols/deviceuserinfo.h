#pragma once

#include <QtCore/QList>
#include <QtCore/QMetaType>
#include <QtCore/QString>

// One user of a device: an element of the device-user, binding-request,
// group-member and user-share lists.
struct DeviceUserInfo {
    QString accessId;
    QString deviceId; // binding requests only
    QString headImg;
    QString markName;
    int isAuth = 0; // -1 marks a binding request
    int permission = 0;
    QString userStore; // storage in use, as display text
    qint64 createTime = 0;
    int shareNum = 0;
    int exteralDevice = 0;
    int familyPhoto = 0;
};

Q_DECLARE_METATYPE(DeviceUserInfo)
Q_DECLARE_METATYPE(QList<DeviceUserInfo>)

#pragma once

#include "deviceuserinfo.h"

#include <QtCore/QList>
#include <QtCore/QMetaType>
#include <QtCore/QString>

// One user group of a device with its members.
struct UserGroupInfo {
    qint64 gId = 0;
    int gmNum = 0; // number of members
    QString gName;
    QList<DeviceUserInfo> members;
};

Q_DECLARE_METATYPE(UserGroupInfo)
Q_DECLARE_METATYPE(QList<UserGroupInfo>)

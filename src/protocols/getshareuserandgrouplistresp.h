#pragma once

#include "apibase.h"
#include "deviceuserinfo.h"
#include "usergroupinfo.h"

#include <QtCore/QList>

// The users and user groups a file can be shared with.
class GetShareUserAndGroupListResp : public APIBase {
public:
    bool from_json(const Json::Value& value) override;

    QList<DeviceUserInfo> userList;
    QList<UserGroupInfo> groupList;
};

Q_DECLARE_METATYPE(GetShareUserAndGroupListResp)

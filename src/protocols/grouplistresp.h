#pragma once

#include "apibase.h"
#include "usergroupinfo.h"

#include <QtCore/QList>

// One page of the device's user groups with their members.
class GroupListResp : public APIBase {
public:
    bool from_json(const Json::Value& value) override;

    int totalPages = 0;
    int pageNo = 0;
    int totalNum = 0;
    QList<UserGroupInfo> list;
};

Q_DECLARE_METATYPE(GroupListResp)

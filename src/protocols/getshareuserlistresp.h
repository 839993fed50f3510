#pragma once

#include "apibase.h"
#include "deviceuserinfo.h"

#include <QtCore/QList>

// One page of the users who share files, with their share counts.
class GetShareUserListResp : public APIBase {
public:
    bool from_json(const Json::Value& value) override;

    int totalPages = 0;
    int pageNo = 0;
    int totalNum = 0;
    QList<DeviceUserInfo> list;
};

Q_DECLARE_METATYPE(GetShareUserListResp)

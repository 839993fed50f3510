#pragma once

#include "apibase.h"
#include "pubgroupuserinfo.h"

#include <QtCore/QList>

// One page of a group's members or candidate users.
class GetPubGroupMemListResp : public APIBase {
public:
    bool from_json(const Json::Value& value) override;

    int offset = 0;
    int totalPages = 0;
    int totalNum = 0;
    QList<PubGroupUserInfo> list;
};

Q_DECLARE_METATYPE(GetPubGroupMemListResp)

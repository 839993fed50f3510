#pragma once

#include <netsdk/req_proto.h>

// One page of the users who share files.
class GetShareUserListReq : public sdk::cores::protocol::req_proto {
public:
    Json::Value& to_json(Json::Value& value) override;

    int pageNo = 1;
    int fileType = 2;
};

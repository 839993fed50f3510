#pragma once

#include <netsdk/req_proto.h>

#include <string>

// One page of the files one user shares.
class GetUserShareFileReq : public sdk::cores::protocol::req_proto {
public:
    Json::Value& to_json(Json::Value& value) override;

    int pageNo = 1;
    std::string accessId;
    int fileType = 2;
    int condition = 5;
    bool isSort = false;
};

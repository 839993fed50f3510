#pragma once

#include <netsdk/req_proto.h>

// One page of the files other users share with the signed-in user.
class GetShareFileReq : public sdk::cores::protocol::req_proto {
public:
    Json::Value& to_json(Json::Value& value) override;

    int pageNo = 1;
    int fileType = 2;
    int condition = 5;
    bool isSort = false;
};

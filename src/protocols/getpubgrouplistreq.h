#pragma once

#include <netsdk/req_proto.h>

// One page of the public groups, paged by offset.
class GetPubGroupListReq : public sdk::cores::protocol::req_proto {
public:
    Json::Value& to_json(Json::Value& value) override;

    int offset = 0;
    int pageSize = 60;
    bool isSort = false;
    int condition = 0;
    int queryType = 0;
};

#pragma once

#include <netsdk/req_proto.h>

// One page of a group's members (type 1) or of the users that can be added (type 2).
class GetPubGroupMemListReq : public sdk::cores::protocol::req_proto {
public:
    Json::Value& to_json(Json::Value& value) override;

    int offset = 0;
    int pageSize = 60;
    int type = 0;
    int groupId = 0;
};

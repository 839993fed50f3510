#pragma once

#include <netsdk/req_proto.h>

// Asks for one group's details.
class GetPubGroupDetailReq : public sdk::cores::protocol::req_proto {
public:
    Json::Value& to_json(Json::Value& value) override;

    int groupId = 0;
};

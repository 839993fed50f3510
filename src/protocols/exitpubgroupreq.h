#pragma once

#include <netsdk/req_proto.h>

#include <string>

// A user leaves a group.
class ExitPubGroupReq : public sdk::cores::protocol::req_proto {
public:
    Json::Value& to_json(Json::Value& value) override;

    int gId = 0;
    std::string accessId;
};

#pragma once

#include <netsdk/req_proto.h>

#include <string>

// Hands a group to another owner.
class ChangePubGroupOwnerReq : public sdk::cores::protocol::req_proto {
public:
    Json::Value& to_json(Json::Value& value) override;

    int gId = 0;
    std::string fromUser;
    std::string toUser;
};

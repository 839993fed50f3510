#pragma once

#include <netsdk/req_proto.h>

#include <string>

// Sets a user's display name on the device.
class SetUserAliasReq : public sdk::cores::protocol::req_proto {
public:
    Json::Value& to_json(Json::Value& value) override;

    std::string alias;
    std::string accessId;
};

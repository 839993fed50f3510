#pragma once

#include <netsdk/req_proto.h>

#include <string>

// Removes a user from the device.
class UnBindReq : public sdk::cores::protocol::req_proto {
public:
    Json::Value& to_json(Json::Value& value) override;

    std::string delAccessId;
    std::string operateCode;
};

#pragma once

#include <netsdk/req_proto.h>

#include <string>

// Approves or refuses another user's request to bind the device.
class ConfirmBindReq : public sdk::cores::protocol::req_proto {
public:
    Json::Value& to_json(Json::Value& value) override;

    std::string otherAccessId;
    std::string deviceId;
    bool isAllow = false;
};

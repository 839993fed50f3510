#pragma once

#include <netsdk/req_proto.h>

#include <string>

// Leaves the device, with or without the user's data.
class UserActiviExitReq : public sdk::cores::protocol::req_proto {
public:
    Json::Value& to_json(Json::Value& value) override;

    bool isDelData = false;
};

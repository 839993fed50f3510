#pragma once

#include <netsdk/req_proto.h>

#include <string>

// Hands the device to another owner.
class ChangeDeviceOwnerReq : public sdk::cores::protocol::req_proto {
public:
    Json::Value& to_json(Json::Value& value) override;

    std::string changer;
    std::string operateCode;
};

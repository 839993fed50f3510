#pragma once

#include <netsdk/req_proto.h>

#include <string>

// Removes a stale user record from the device.
class DelInvalidUserRecordReq : public sdk::cores::protocol::req_proto {
public:
    Json::Value& to_json(Json::Value& value) override;

    std::string accessId;
    std::string operateCode;
};

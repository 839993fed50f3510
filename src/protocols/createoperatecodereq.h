#pragma once

#include <netsdk/req_proto.h>

#include <string>

// Sets the device's first operate code.
class CreateOperateCodeReq : public sdk::cores::protocol::req_proto {
public:
    Json::Value& to_json(Json::Value& value) override;

    std::string operateCode;
};

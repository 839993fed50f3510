/*
 * Pairs the current operate code with its replacement, both empty until the caller sets them.
 */
#pragma once

#include <netsdk/req_proto.h>

#include <string>

// Changes the device's operate code.
class ChangeOperateCodeReq : public sdk::cores::protocol::req_proto {
public:
    Json::Value& to_json(Json::Value& value) override;

    std::string oldOperateCode;
    std::string newOperateCode;
};

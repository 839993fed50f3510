#pragma once

#include <netsdk/req_proto.h>

#include <string>

// Asks for a bind code sent to the account's phone (vType 1) or e-mail (2).
class SendBindDeviceCodeReq : public sdk::cores::protocol::req_proto {
public:
    SendBindDeviceCodeReq() = default;
    SendBindDeviceCodeReq(int vType, const std::string& value, const std::string& codeToken);

    bool from_json(const Json::Value& value) override;
    Json::Value& to_json(Json::Value& value) override;

    int vType = 0;
    std::string value;
    std::string codeToken;
    std::string version = "3.0";
};

#pragma once

#include <netsdk/req_proto.h>

#include <ostream>
#include <string>

// Asks the service for a verification token (and maybe an image captcha).
class GetAuthCodeTokenReq : public sdk::cores::protocol::req_proto {
public:
    GetAuthCodeTokenReq() = default;
    GetAuthCodeTokenReq(const std::string& phoneUUID, const std::string& account, const std::string& captchaType);

    bool from_json(const Json::Value& value) override;
    Json::Value& to_json(Json::Value& value) override;

    std::string account;
    std::string phoneUUID;
    std::string captchaType;
};

std::ostream& operator<<(std::ostream& os, const GetAuthCodeTokenReq& r);

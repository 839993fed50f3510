#pragma once

#include <netsdk/req_proto.h>

#include <string>

// Answer to the image captcha, sent under the token command.
class CheckVerityImageReq : public sdk::cores::protocol::req_proto {
public:
    CheckVerityImageReq() = default;
    CheckVerityImageReq(const std::string& account, const std::string& phoneUUID, const std::string& captchaType,
                        const std::string& codeParam);

    Json::Value& to_json(Json::Value& value) override;

    std::string account;
    std::string phoneUUID;
    std::string captchaType;
    std::string codeParam; // the encrypted answer
    int codeType = 1;
};

#pragma once

#include "apibase.h"

#include <ostream>
#include <string>

// Verification token, with the image captcha when the service asks for one.
class AuthCodeTokenResp : public APIBase {
public:
    bool from_json(const Json::Value& value) override;
    Json::Value& to_json(Json::Value& value) override;

    std::string codeToken; // never printed
    std::string baseImg;
    int textLenth = 0;
    std::string des;
};

Q_DECLARE_METATYPE(AuthCodeTokenResp)

std::ostream& operator<<(std::ostream& os, const AuthCodeTokenResp& r);

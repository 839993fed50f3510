#pragma once

#include <netsdk/req_proto.h>

#include <ostream>
#include <string>

// Password login. The account goes under "email" when it holds "@", else "phone".
class LoginInfoReq : public sdk::cores::protocol::req_proto {
public:
    LoginInfoReq() = default;
    LoginInfoReq(const std::string& deviceKey, const std::string& account, const std::string& password);

    bool from_json(const Json::Value& value) override;
    Json::Value& to_json(Json::Value& value) override;

    std::string account;
    std::string password; // hash of the password; never printed
    std::string deviceKey; // never printed
    int vType = 1;
    int osType = 3;
};

std::ostream& operator<<(std::ostream& os, const LoginInfoReq& r);

#pragma once

#include "apibase.h"
#include "types/userinfo.h"

#include <ostream>
#include <string>

// Reply of a password, bind-code or QR-code login: the signed-in user and the
// session cookie, which is kept with the service set's cookie name in front.
class LoginInfoResp : public APIBase {
public:
    LoginInfoResp() = default;
    LoginInfoResp(int code, const std::string& message);

    bool from_json(const Json::Value& value) override;
    Json::Value& to_json(Json::Value& value) override;

    // Cookie name prefix of a service set: application mode 2 is production, every
    // other mode the test set.
    static std::string cookiePrefixFor(int appMode);

    UserInfo user;
    // Put in front of the reply's "cookie"; the account service sets it from the
    // selected service set before the reply is read.
    std::string cookiePrefix = cookiePrefixFor(1);
};

Q_DECLARE_METATYPE(LoginInfoResp)

std::ostream& operator<<(std::ostream& os, const LoginInfoResp& r);

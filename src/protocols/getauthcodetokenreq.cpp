/*
 * Moves three strings between the request object, its JSON form and a one-line text form.
 */
#include "getauthcodetokenreq.h"

#include "jsonreader.h"

// phoneUUID comes first here, although account is the first field. All three are strings, so
// swapped arguments compile without a warning.
GetAuthCodeTokenReq::GetAuthCodeTokenReq(const std::string& phoneUUID_, const std::string& account_,
                                         const std::string& captchaType_)
    : account(account_)
    , phoneUUID(phoneUUID_)
    , captchaType(captchaType_)
{
}

bool GetAuthCodeTokenReq::from_json(const Json::Value& value)
{
    JsonReader in(value);
    in.read("account", account);
    in.read("phoneUUID", phoneUUID);
    in.read("captchaType", captchaType);
    return in.ok();
}

Json::Value& GetAuthCodeTokenReq::to_json(Json::Value& value)
{
    value["account"] = account;
    value["phoneUUID"] = phoneUUID;
    value["captchaType"] = captchaType;
    return value;
}

// Gives for example "account:a, phoneUUID:b, captchaType:c", with no line end.
std::ostream& operator<<(std::ostream& os, const GetAuthCodeTokenReq& r)
{
    return os << "account:" << r.account << ", phoneUUID:" << r.phoneUUID << ", captchaType:" << r.captchaType;
}

/*
 * Converts a password login to and from JSON and prints it with the password and device key
 * masked.
 */
#include "logininforeq.h"

#include "jsonreader.h"

LoginInfoReq::LoginInfoReq(const std::string& deviceKey_, const std::string& account_, const std::string& password_)
    : account(account_)
    , password(password_)
    , deviceKey(deviceKey_)
{
}

bool LoginInfoReq::from_json(const Json::Value& value)
{
    JsonReader in(value);
    account = in.toText("email");
    // to_json writes only one of the two keys, so an empty or missing email means the account is
    // under "phone".
    if (account.empty())
        account = in.toText("phone");
    in.read("password", password);
    in.read("deviceKey", deviceKey);
    // A missing vType or osType reads as 0 and replaces the default of 1 or 3.
    in.read("vType", vType);
    in.read("osType", osType);
    return in.ok();
}

Json::Value& LoginInfoReq::to_json(Json::Value& value)
{
    value[account.find('@') != std::string::npos ? "email" : "phone"] = account;
    value["password"] = password;
    value["deviceKey"] = deviceKey;
    value["vType"] = vType;
    value["osType"] = osType;
    return value;
}

std::ostream& operator<<(std::ostream& os, const LoginInfoReq& r)
{
    return os << "account:" << r.account << ", pass:" << (r.password.empty() ? "" : "***")
              << ", device:" << (r.deviceKey.empty() ? "" : "***");
}

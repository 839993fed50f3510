/*
 * Maps the login address to and from JSON, where it travels under the key "code", not under its
 * field name.
 */
#include "getapploginurlresp.h"

#include "jsonreader.h"

bool GetAppLoginUrlResp::from_json(const Json::Value& value)
{
    JsonReader in(value);
    in.read("code", loginUrl);
    return in.ok();
}

Json::Value& GetAppLoginUrlResp::to_json(Json::Value& value)
{
    value["code"] = loginUrl;
    return value;
}

std::ostream& operator<<(std::ostream& os, const GetAppLoginUrlResp& r)
{
    return os << "code:" << r.loginUrl;
}

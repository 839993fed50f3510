/*
 * Converts the login request to and from JSON under the same seven keys, so a key changed in one
 * method must change in the other.
 */
#include "binddevicelgoinreq.h"

#include "jsonreader.h"

BindDeviceLgoinReq::BindDeviceLgoinReq(int vType_, const std::string& value_, const std::string& authCode_,
                                       const std::string& deviceKey_)
    : vType(vType_)
    , value(value_)
    , authCode(authCode_)
    , deviceKey(deviceKey_)
{
}

// The JSON parameter is called v because the name value would hide the member.
bool BindDeviceLgoinReq::from_json(const Json::Value& v)
{
    JsonReader in(v);
    in.read("vType", vType);
    in.read("value", value);
    in.read("authCode", authCode);
    in.read("deviceName", deviceName);
    in.read("deviceKey", deviceKey);
    in.read("osType", osType);
    in.read("deviceType", deviceType);
    return in.ok();
}

Json::Value& BindDeviceLgoinReq::to_json(Json::Value& v)
{
    v["vType"] = vType;
    v["value"] = value;
    v["authCode"] = authCode;
    v["deviceName"] = deviceName;
    v["deviceKey"] = deviceKey;
    v["osType"] = osType;
    v["deviceType"] = deviceType;
    return v;
}

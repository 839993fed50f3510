/*
 * Carries the request for a bind code between its fields and JSON.
 */
#include "sendbinddevicecodereq.h"

#include "jsonreader.h"

// version is not a parameter and keeps the header's "3.0".
SendBindDeviceCodeReq::SendBindDeviceCodeReq(int vType_, const std::string& value_, const std::string& codeToken_)
    : vType(vType_)
    , value(value_)
    , codeToken(codeToken_)
{
}

bool SendBindDeviceCodeReq::from_json(const Json::Value& v)
{
    JsonReader in(v);
    in.read("vType", vType);
    in.read("value", value);
    in.read("codeToken", codeToken);
    in.read("version", version);
    return in.ok();
}

// The parameter is called v because a field is named value; a parameter of that name would hide
// the field here.
Json::Value& SendBindDeviceCodeReq::to_json(Json::Value& v)
{
    v["vType"] = vType;
    v["value"] = value;
    v["codeToken"] = codeToken;
    v["version"] = version;
    return v;
}

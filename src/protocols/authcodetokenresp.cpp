/*
 * Reads the token and the optional captcha from JSON, writes back only the token, and masks it in
 * printed output.
 */
#include "authcodetokenresp.h"

#include "jsonreader.h"

bool AuthCodeTokenResp::from_json(const Json::Value& value)
{
    JsonReader in(value);
    in.read("codeToken", codeToken);
    // Without codeModel the captcha fields keep the values they had before the call.
    if (in.has("codeModel")) {
        JsonReader model = in.object("codeModel");
        model.read("baseImg", baseImg);
        model.read("textLenth", textLenth);
        model.read("des", des);
    }
    return in.ok();
}

Json::Value& AuthCodeTokenResp::to_json(Json::Value& value)
{
    value["codeToken"] = codeToken;
    return value;
}

std::ostream& operator<<(std::ostream& os, const AuthCodeTokenResp& r)
{
    return os << "codeToken: " << (r.codeToken.empty() ? "" : "***") << ", des: " << r.des;
}

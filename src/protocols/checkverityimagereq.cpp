/*
 * Carries the captcha answer, with the account and phone it belongs to, into the request JSON.
 */
#include "checkverityimagereq.h"

// codeType is not a parameter and stays 1 unless the caller sets it afterwards.
CheckVerityImageReq::CheckVerityImageReq(const std::string& account_, const std::string& phoneUUID_,
                                         const std::string& captchaType_, const std::string& codeParam_)
    : account(account_)
    , phoneUUID(phoneUUID_)
    , captchaType(captchaType_)
    , codeParam(codeParam_)
{
}

Json::Value& CheckVerityImageReq::to_json(Json::Value& value)
{
    value["account"] = account;
    value["phoneUUID"] = phoneUUID;
    value["captchaType"] = captchaType;
    value["codeParam"] = codeParam;
    value["codeType"] = codeType;
    return value;
}

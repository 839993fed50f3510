/*
 * Carries a profile as UserInfo and makes the type usable in a QVariant.
 */
#pragma once

#include "apibase.h"
#include "types/userinfo.h"

// The signed-in account's profile.
class GetUserInfoResp : public APIBase {
public:
    bool from_json(const Json::Value& value) override;

    UserInfo user;
};

Q_DECLARE_METATYPE(GetUserInfoResp)

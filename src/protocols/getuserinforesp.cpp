/*
 * Copies the nested "user" object into UserInfo, where some fields have other names.
 */
#include "getuserinforesp.h"

#include "jsonreader.h"

bool GetUserInfoResp::from_json(const Json::Value& value)
{
    JsonReader in(value);
    JsonReader u = in.object("user");
    u.read("userId", user.accessId);
    u.read("commId", user.commId);
    u.read("email", user.email);
    u.read("phone", user.phone);
    u.read("unionid", user.unionid);
    u.read("headImg", user.wxAvatar);
    u.read("nickName", user.wxUserName);
    // u shares the flag of in, so a bad user field makes this false too.
    return in.ok();
}

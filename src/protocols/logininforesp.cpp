/*
 * Reads a login reply into user and builds the session cookie by putting cookiePrefix before the
 * cookie text received. The prefix must therefore be right before from_json runs; cookiePrefixFor
 * gives the one for an app mode. Writing puts the same fields back, and the stream form masks the
 * cookie.
 */
#include "logininforesp.h"

#include "jsonreader.h"
#include "jsonwriter.h"
#include "types/appmode.h"

LoginInfoResp::LoginInfoResp(int c, const std::string& m)
    : APIBase(c, m)
{
}

std::string LoginInfoResp::cookiePrefixFor(int appMode)
{
    // Every mode other than Production gets the second prefix.
    return appMode == AppMode::Production ? "nzq.sid=" : "nzqt.sid=";
}

bool LoginInfoResp::from_json(const Json::Value& value)
{
    JsonReader in(value);
    JsonReader u = in.object("user");
    u.read("accessId", user.accessId);
    u.read("commId", user.commId);
    u.read("email", user.email);
    u.read("phone", user.phone);
    u.read("unionid", user.unionid);
    u.read("weixinId", user.weixinId);
    u.read("wxAvatar", user.wxAvatar);
    u.read("wxUserName", user.wxUserName);
    // The cookie sits beside "user", not inside it, so it is read from in. When it is missing,
    // user.cookie still holds the prefix and is not empty.
    user.cookie = JsonReader::qstr(cookiePrefix) + in.toQString("cookie");
    return in.ok();
}

Json::Value& LoginInfoResp::to_json(Json::Value& value)
{
    Json::Value u(Json::objectValue);
    u["accessId"] = JsonWriter::text(user.accessId);
    u["commId"] = JsonWriter::text(user.commId);
    u["email"] = JsonWriter::text(user.email);
    u["phone"] = JsonWriter::text(user.phone);
    u["unionid"] = JsonWriter::text(user.unionid);
    u["weixinId"] = JsonWriter::text(user.weixinId);
    u["wxAvatar"] = JsonWriter::text(user.wxAvatar);
    u["wxUserName"] = JsonWriter::text(user.wxUserName);
    value["user"] = u;
    // This text already includes the prefix, and from_json would add another on reading it.
    value["cookie"] = JsonWriter::text(user.cookie);
    return value;
}

std::ostream& operator<<(std::ostream& os, const LoginInfoResp& r)
{
    return os << "accessId:" << r.user.accessId.toStdString() << ", commId:" << r.user.commId.toStdString()
              << ", cookie:" << (r.user.cookie.isEmpty() ? "" : "***");
}

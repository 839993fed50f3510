#include "secretmask.h"

#include <netsdk/req_proto.h>

#include <json/value.h>

#include <algorithm>
#include <cctype>
#include <set>

namespace {

const char* const kMask = "***";

std::string lower(const std::string& s)
{
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

void maskValue(Json::Value& value, int depth)
{
    if (depth > 64)
        return;
    if (value.isObject()) {
        for (const auto& name : value.getMemberNames()) {
            Json::Value& child = value[name];
            if (lower(name) == "code") {
                if (child.isString())
                    child = kMask;
                continue;
            }
            if (SecretMask::isSecretKey(name) && !child.isNull()) {
                child = kMask;
                continue;
            }
            maskValue(child, depth + 1);
        }
    } else if (value.isArray()) {
        for (Json::ArrayIndex i = 0; i < value.size(); ++i)
            maskValue(value[i], depth + 1);
    }
}

} // namespace

bool SecretMask::isSecretKey(const std::string& key)
{
    static const std::set<std::string> keys = {
        "password", "passwd", "pass", "pwd", "old", "oldpwd", "newpwd", "pwdhash",
        "operatecode", "oldoperatecode", "newoperatecode",
        "safetyboxpwd", "safeboxpwd",
        "codeparam", "captcha", "authcode", "verifycode",
        "extracode", "extractedcode", "sharecode",
        "cookie", "dcscookie", "codetoken", "devicetoken", "token",
        "devicekey", "appkey", "app_key",
    };
    return keys.count(lower(key)) != 0;
}

std::string SecretMask::body(const std::string& text)
{
    if (text.empty())
        return text;
    Json::Value value;
    if (!sdk::cores::protocol::proto::json_from_string(text, value))
        return "<" + std::to_string(text.size()) + " bytes, not JSON>";
    maskValue(value, 0);
    return sdk::cores::protocol::proto::json_to_string(value);
}

QString SecretMask::qbody(const std::string& text)
{
    return QString::fromStdString(body(text));
}

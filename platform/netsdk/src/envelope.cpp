#include "envelope.h"

#include "netsdk/req_proto.h"

namespace sdk {
namespace netsdk_detail {

bool parse_envelope(const std::string& text, envelope& out, bool)
{
    Json::Value root;
    if (!cores::protocol::proto::json_from_string(text, root) || !root.isObject())
        return false;
    const Json::Value& code = root["code"];
    if (!code.isInt())
        return false;
    envelope env;
    env.code = code.asInt();
    const Json::Value& info = root["info"];
    if (info.isString())
        env.info = info.asString();
    env.data = root["data"];
    if (env.data.isString())
        env.data_text = env.data.asString();
    else if (!env.data.isNull())
        env.data_text = cores::protocol::proto::json_to_string(env.data);
    out = std::move(env);
    return true;
}

std::string json_text(const Json::Value& object, const char* key)
{
    if (!object.isObject())
        return std::string();
    const Json::Value& x = object[key];
    if (x.isString())
        return x.asString();
    if (x.isIntegral())
        return std::to_string(x.asLargestInt());
    return std::string();
}

} // namespace netsdk_detail
} // namespace sdk

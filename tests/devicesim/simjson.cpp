/*
 * Wraps jsoncpp for parsing, writing and reading JSON. The readers first check that the value is
 * an object holding the key, then convert by type, and hand back the caller's fallback when either
 * step fails. The narrower integer read goes through the 64-bit one, so both accept the same
 * inputs.
 */
#include "simjson.h"

#include <cerrno>
#include <cstdlib>
#include <limits>
#include <memory>

namespace sim {

bool parseJson(const std::string& text, Json::Value& out)
{
    out = Json::Value();
    Json::CharReaderBuilder b;
    b["collectComments"] = false;
    std::unique_ptr<Json::CharReader> reader(b.newCharReader());
    std::string errs;
    // Parsed into a local, so a half-read document never reaches out when parsing fails.
    Json::Value v;
    if (!reader->parse(text.data(), text.data() + text.size(), &v, &errs))
        return false;
    out = v;
    return true;
}

std::string compactJson(const Json::Value& v)
{
    Json::StreamWriterBuilder b;
    b["indentation"] = "";
    b["emitUTF8"] = true;
    return Json::writeString(b, v);
}

bool jHas(const Json::Value& obj, const char* key)
{
    // isObject goes first because isMember rejects arrays and scalars; a member set to null counts
    // as absent.
    return obj.isObject() && obj.isMember(key) && !obj[key].isNull();
}

std::string jStr(const Json::Value& obj, const char* key, const std::string& fallback)
{
    if (!obj.isObject() || !obj.isMember(key))
        return fallback;
    const Json::Value& v = obj[key];
    return v.isString() ? v.asString() : fallback;
}

int64_t jInt64(const Json::Value& obj, const char* key, int64_t fallback)
{
    if (!obj.isObject() || !obj.isMember(key))
        return fallback;
    const Json::Value& v = obj[key];
    if (v.isInt64())
        return v.asInt64();
    // Reached by values past the signed range: 9223372036854775808 gives the fallback instead of
    // wrapping to a negative number.
    if (v.isUInt64())
        return v.asUInt64() <= uint64_t(std::numeric_limits<int64_t>::max()) ? int64_t(v.asUInt64()) : fallback;
    if (v.isString()) {
        const std::string s = v.asString();
        // strtoll would turn empty text into a valid-looking 0, with end already on the
        // terminator.
        if (s.empty())
            return fallback;
        char* end = nullptr;
        // strtoll sets errno on overflow but doesn't clear it on success, so an old error would
        // reject good text.
        errno = 0;
        const long long n = std::strtoll(s.c_str(), &end, 10);
        // The whole text must be used up: "42" gives 42, "42x" the fallback.
        if (errno == 0 && end && *end == '\0')
            return n;
    }
    return fallback;
}

int jInt(const Json::Value& obj, const char* key, int fallback)
{
    const int64_t n = jInt64(obj, key, fallback);
    // 3000000000 fits int64_t but not a 32-bit int, so it gives the fallback rather than a
    // truncated number.
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
        return fallback;
    return int(n);
}

bool jBool(const Json::Value& obj, const char* key, bool fallback)
{
    if (!obj.isObject() || !obj.isMember(key))
        return fallback;
    const Json::Value& v = obj[key];
    if (v.isBool())
        return v.asBool();
    if (v.isIntegral())
        return v.asInt64() != 0;
    return fallback;
}

Json::Value envelope(int code, const std::string& info, const Json::Value& data)
{
    Json::Value env(Json::objectValue);
    env["code"] = code;
    env["info"] = info;
    env["data"] = data;
    return env;
}

} // namespace sim

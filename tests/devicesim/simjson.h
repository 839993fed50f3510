// JSON helpers of the test device server: typed reads that never throw, and the
// reply envelope.
#pragma once

#include <json/json.h>

#include <cstdint>
#include <string>

namespace sim {

// Parses text into out; false (out null) when it is not JSON.
bool parseJson(const std::string& text, Json::Value& out);
std::string compactJson(const Json::Value& v);

// Typed reads of an object member: the fallback when the value is missing, not
// an object, or of another type. Integers also accept integral text ("42"),
// since 64-bit ids often travel as text.
std::string jStr(const Json::Value& obj, const char* key, const std::string& fallback = std::string());
int64_t jInt64(const Json::Value& obj, const char* key, int64_t fallback = 0);
int jInt(const Json::Value& obj, const char* key, int fallback = 0);
bool jBool(const Json::Value& obj, const char* key, bool fallback = false);
bool jHas(const Json::Value& obj, const char* key);

// {"code": code, "info": info, "data": data}
Json::Value envelope(int code, const std::string& info, const Json::Value& data);

} // namespace sim

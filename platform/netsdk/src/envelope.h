// The reply envelope {"code": int, "info": string, "data": any}.
#pragma once

#include <json/value.h>

#include <string>

namespace sdk {
namespace netsdk_detail {

struct envelope {
    int code = -1;
    std::string info;
    std::string data_text;   // the data as JSON text; a string data as its own text
    Json::Value data;        // parsed only when asked for (parse_envelope's want_data)
};

// Reads the envelope. False when the text is not that envelope.
bool parse_envelope(const std::string& text, envelope& out, bool want_data = true);

// The member key of an object as text (a string, or an integer written out);
// empty when missing or of another type.
std::string json_text(const Json::Value& object, const char* key);

} // namespace netsdk_detail
} // namespace sdk

// The reply envelope {"code": int, "info": string, "data": any}, read with a
// bound on what one reply may cost: its size (checked as it arrives, see
// http_lane), the number of values and the nesting it may hold, and the time
// left to its request.
#pragma once

#include <json/value.h>

#include <chrono>
#include <cstddef>
#include <string>

namespace sdk {
namespace netsdk_detail {

// An envelope larger than this is refused as it arrives.
const size_t kMaxEnvelopeBytes = 8u * 1024u * 1024u;
// Values (objects, arrays, strings, numbers, literals) in one envelope.
const size_t kMaxEnvelopeValues = 500000;
// Objects and arrays inside one another.
const int kMaxEnvelopeDepth = 128;

struct envelope {
    int code = -1;
    std::string info;
    std::string data_text;   // the data's JSON text as sent; a string data as its own text; null or missing: ""
    Json::Value data;        // parsed only when asked for (want_data)
};

using deadline_t = std::chrono::steady_clock::time_point;

// Reads the envelope in one pass that checks its JSON and finds its members
// without building it. False when the text is not that envelope or breaks a
// bound (why says which). With want_data the data is parsed as well, for the
// library's own use of it.
bool parse_envelope(const std::string& text, envelope& out, bool want_data = true, std::string* why = nullptr,
                    deadline_t deadline = deadline_t::max());

// The member key of an object as text (a string, or an integer written out);
// empty when missing or of another type.
std::string json_text(const Json::Value& object, const char* key);

} // namespace netsdk_detail
} // namespace sdk

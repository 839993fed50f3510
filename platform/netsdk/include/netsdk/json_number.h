// The one way a number from outside (a reply, a push event, a discovery
// datagram, a stored file) is read. jsoncpp's own accessors throw on a value
// they cannot give in the type asked (2^63 as a signed 64-bit integer, 1e19 as
// an integer), and a throw on one of the library's threads ends the process.
// These never throw: a value that does not fit is a failed read.
#pragma once

#include <json/value.h>

#include <string>

namespace sdk {
namespace cores {
namespace protocol {

// An integer that fits, or a floating number whose truncation toward zero
// fits (never NaN or infinite). False, out untouched, for null, another type
// or a number out of range. Booleans are not numbers here.
bool json_int64(const Json::Value& value, long long& out);
bool json_int(const Json::Value& value, int& out);

// A whole number as decimal text: any integer jsoncpp holds (-2^63 up to
// 2^64 - 1), or a floating number without a fraction that fits a signed
// 64-bit integer. False, out untouched, for anything else.
bool json_integer_text(const Json::Value& value, std::string& out);

} // namespace protocol
} // namespace cores
} // namespace sdk

/*
 * Reads a parsed JSON number as a C++ integer or as decimal text, and refuses what does not fit.
 * json_int64 picks the range check by the value's stored type; json_int narrows its result, and
 * json_integer_text uses it for reals. When they return false, the output is left as it was.
 */
#include "netsdk/json_number.h"

#include <climits>
#include <cmath>
#include <cstdint>

namespace sdk {
namespace cores {
namespace protocol {

bool json_int64(const Json::Value& value, long long& out)
{
    switch (value.type()) {
    case Json::intValue:
        out = value.asInt64();
        return true;
    case Json::uintValue: {
        const Json::UInt64 u = value.asUInt64();
        if (u > static_cast<Json::UInt64>(INT64_MAX))
            return false;
        out = static_cast<long long>(u);
        return true;
    }
    case Json::realValue: {
        // -2^63 and 2^63 are both out: a double that rounds to either stands
        // for a number outside the range (NaN fails both comparisons).
        const double d = value.asDouble();
        if (!(d > -9223372036854775808.0 && d < 9223372036854775808.0))
            return false;
        // The cast drops the fraction: 2.9 gives 2 and -2.9 gives -2.
        out = static_cast<long long>(d);
        return true;
    }
    default:
        return false;
    }
}

bool json_int(const Json::Value& value, int& out)
{
    long long v = 0;
    if (!json_int64(value, v) || v < INT_MIN || v > INT_MAX)
        return false;
    out = static_cast<int>(v);
    return true;
}

bool json_integer_text(const Json::Value& value, std::string& out)
{
    switch (value.type()) {
    case Json::intValue:
        out = std::to_string(value.asInt64());
        return true;
    case Json::uintValue:
        out = std::to_string(value.asUInt64());
        return true;
    case Json::realValue: {
        long long v = 0;
        // Unlike json_int64, this takes only whole reals: 5.0 gives "5", while 5.5 fails.
        if (!json_int64(value, v) || std::trunc(value.asDouble()) != value.asDouble())
            return false;
        out = std::to_string(v);
        return true;
    }
    default:
        return false;
    }
}

} // namespace protocol
} // namespace cores
} // namespace sdk

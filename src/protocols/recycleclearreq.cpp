/*
 * Builds the body for emptying the recycle bin.
 */
#include "recycleclearreq.h"

#include <ostream>

Json::Value& RecycleClearReq::to_json(Json::Value& value)
{
    // Replaces whatever the caller's value held; a default Json::Value would otherwise stay null
    // instead of {}.
    value = Json::Value(Json::objectValue);
    return value;
}

std::ostream& operator<<(std::ostream& out, const RecycleClearReq&)
{
    return out;
}

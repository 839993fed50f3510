/*
 * Resets the given JSON to an empty object, so the body is {} and not null.
 */
#include "checksafetyboxreq.h"

#include <ostream>

Json::Value& CheckSafetyBoxReq::to_json(Json::Value& value)
{
    value = Json::Value(Json::objectValue);
    return value;
}

std::ostream& operator<<(std::ostream& out, const CheckSafetyBoxReq&)
{
    return out;
}

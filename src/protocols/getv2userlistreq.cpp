/*
 * Serializes the user type as the one field of the query.
 */
#include "getv2userlistreq.h"

#include "jsonwriter.h"

Json::Value& GetV2UserListReq::to_json(Json::Value& value)
{
    value["userType"] = userType;
    return value;
}

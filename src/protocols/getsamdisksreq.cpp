/*
 * Sends an empty object, and accepts whatever value it is given to read.
 */
#include "getsamdisksreq.h"

bool GetSamDisksReq::from_json(const Json::Value&)
{
    return true;
}

Json::Value& GetSamDisksReq::to_json(Json::Value& value)
{
    value = Json::Value(Json::objectValue);
    return value;
}

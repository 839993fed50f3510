/*
 * Turns the disk-list request into JSON and back; requestType travels under the same key both
 * ways.
 */
#include "getdisklistreq.h"

#include "jsonreader.h"

bool GetDiskListReq::from_json(const Json::Value& value)
{
    JsonReader in(value);
    in.read("requestType", requestType);
    return in.ok();
}

Json::Value& GetDiskListReq::to_json(Json::Value& value)
{
    value["requestType"] = requestType;
    return value;
}

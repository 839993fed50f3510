/*
 * Turns the outside-storage request into JSON and back; pathName is empty until the sender sets
 * it.
 */
#include "getoutsidedirreq.h"

#include "jsonreader.h"

bool GetOutsideDirReq::from_json(const Json::Value& value)
{
    JsonReader in(value);
    in.read("pathName", pathName);
    return in.ok();
}

Json::Value& GetOutsideDirReq::to_json(Json::Value& value)
{
    value["pathName"] = pathName;
    return value;
}

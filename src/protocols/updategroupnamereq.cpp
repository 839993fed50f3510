/*
 * Sends the id of the group and its new name.
 */
#include "updategroupnamereq.h"

#include "jsonwriter.h"

Json::Value& UpdateGroupNameReq::to_json(Json::Value& value)
{
    value["gId"] = JsonWriter::int64(gId);
    value["gName"] = gName;
    return value;
}

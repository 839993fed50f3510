/*
 * Writes a group's new name and its plain int id as JSON.
 */
#include "modifypubgroupnamereq.h"

#include "jsonwriter.h"

Json::Value& ModifyPubGroupNameReq::to_json(Json::Value& value)
{
    value["gName"] = JsonWriter::text(gName);
    value["gId"] = gId;
    return value;
}

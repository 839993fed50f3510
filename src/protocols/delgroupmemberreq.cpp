/*
 * Writes a group id and the access ids to take out of that group.
 */
#include "delgroupmemberreq.h"

#include "jsonwriter.h"

Json::Value& DelGroupMemberReq::to_json(Json::Value& value)
{
    value["gId"] = JsonWriter::int64(gId);
    value["accessIds"] = JsonWriter::list(accessIds);
    return value;
}

/*
 * Writes the group id and page; gId stays 0 until set.
 */
#include "getgroupmembersreq.h"

#include "jsonwriter.h"

Json::Value& GetGroupMembersReq::to_json(Json::Value& value)
{
    value["gId"] = JsonWriter::int64(gId);
    value["pageNo"] = pageNo;
    return value;
}

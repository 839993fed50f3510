/*
 * Writes the one key naming the group to look up.
 */
#include "getpubgroupdetailreq.h"

Json::Value& GetPubGroupDetailReq::to_json(Json::Value& value)
{
    value["groupId"] = groupId;
    return value;
}

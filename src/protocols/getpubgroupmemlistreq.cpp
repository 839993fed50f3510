/*
 * Writes the member query; type starts at 0, so the sender must pick 1 or 2.
 */
#include "getpubgroupmemlistreq.h"

Json::Value& GetPubGroupMemListReq::to_json(Json::Value& value)
{
    value["offset"] = offset;
    value["pageNo"] = 1; // paging is by offset
    value["pageSize"] = pageSize;
    value["type"] = type;
    value["groupId"] = groupId;
    return value;
}

/*
 * Writes the group-list query; callers move through the list by changing offset, since pageNo is
 * fixed.
 */
#include "getpubgrouplistreq.h"

Json::Value& GetPubGroupListReq::to_json(Json::Value& value)
{
    value["offset"] = offset;
    value["pageNo"] = 1; // paging is by offset
    value["pageSize"] = pageSize;
    value["isSort"] = isSort;
    value["condition"] = condition;
    value["queryType"] = queryType;
    return value;
}

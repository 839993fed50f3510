/*
 * Writes the page wanted, which is 1 unless the sender changes it.
 */
#include "getgrouplistreq.h"

#include "jsonwriter.h"

Json::Value& GetGroupListReq::to_json(Json::Value& value)
{
    value["pageNo"] = pageNo;
    return value;
}

/*
 * Writes the two paging numbers as plain ints, exactly as held, without a range check.
 */
#include "getexternallinklistreq.h"

GetExternalLinkListReq::GetExternalLinkListReq(int pageNo, int pageSize)
    : pageNo(pageNo)
    , pageSize(pageSize)
{
}

Json::Value& GetExternalLinkListReq::to_json(Json::Value& value)
{
    value["pageNo"] = pageNo;
    value["pageSize"] = pageSize;
    return value;
}

/*
 * Writes the query for one page of a share's files; the class defines no from_json of its own.
 */
#include "getexterlinkreslistreq.h"

#include "jsonwriter.h"

GetExterLinkResListReq::GetExterLinkResListReq(const QString& shareId, int pageNo, int pageSize)
    : shareId(shareId)
    , pageNo(pageNo)
    , pageSize(pageSize)
{
}

Json::Value& GetExterLinkResListReq::to_json(Json::Value& value)
{
    value["shareId"] = JsonWriter::text(shareId);
    value["pageNo"] = pageNo;
    value["pageSize"] = pageSize;
    return value;
}

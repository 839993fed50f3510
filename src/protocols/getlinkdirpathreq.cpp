/*
 * Writes the query for one page of a folder in a share; the folder id is 64-bit, the paging
 * numbers plain ints.
 */
#include "getlinkdirpathreq.h"

#include "jsonwriter.h"

GetLinkDirPathReq::GetLinkDirPathReq(qint64 fileId, int pageNo, int pageSize)
    : fileId(fileId)
    , pageNo(pageNo)
    , pageSize(pageSize)
{
}

Json::Value& GetLinkDirPathReq::to_json(Json::Value& value)
{
    value["fileId"] = JsonWriter::int64(fileId);
    value["pageNo"] = pageNo;
    value["pageSize"] = pageSize;
    return value;
}

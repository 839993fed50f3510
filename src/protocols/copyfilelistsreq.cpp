/*
 * Writes the page number and size, which both start at 1.
 */
#include "copyfilelistsreq.h"

Json::Value& CopyFileListsReq::to_json(Json::Value& value)
{
    value["pageNo"] = pageNo;
    value["pageSize"] = pageSize;
    return value;
}

/*
 * Writes the page number and size, both 0 unless the caller sets them.
 */
#include "copyfilefaillistsreq.h"

Json::Value& CopyFileFailListsReq::to_json(Json::Value& value)
{
    value["pageNo"] = pageNo;
    value["pageSize"] = pageSize;
    return value;
}

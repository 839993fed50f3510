/*
 * Serializes the page, type, condition and sort flag of a shared-file listing.
 */
#include "getsharefilereq.h"

Json::Value& GetShareFileReq::to_json(Json::Value& value)
{
    value["pageNo"] = pageNo;
    value["fileType"] = fileType;
    value["condition"] = condition;
    value["isSort"] = isSort;
    return value;
}

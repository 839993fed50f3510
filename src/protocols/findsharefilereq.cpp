/*
 * Writes the page, search text and file type of a shared-file search.
 */
#include "findsharefilereq.h"

#include "jsonwriter.h"

Json::Value& FindShareFileReq::to_json(Json::Value& value)
{
    value["pageNo"] = pageNo;
    value["keyValue"] = JsonWriter::text(keyValue);
    value["fileType"] = fileType;
    return value;
}

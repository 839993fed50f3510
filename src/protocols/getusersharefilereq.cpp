/*
 * Serializes a page query for one user's shared files, naming that user by accessId.
 */
#include "getusersharefilereq.h"

#include "jsonwriter.h"

Json::Value& GetUserShareFileReq::to_json(Json::Value& value)
{
    value["pageNo"] = pageNo;
    value["accessId"] = JsonWriter::text(accessId);
    value["fileType"] = fileType;
    value["condition"] = condition;
    value["isSort"] = isSort;
    return value;
}

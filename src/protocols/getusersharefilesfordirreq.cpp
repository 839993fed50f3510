/*
 * Serializes the page, page size, file id and type, passing the 64-bit id through JsonWriter.
 */
#include "getusersharefilesfordirreq.h"

#include "jsonwriter.h"

Json::Value& GetUserShareFilesForDirReq::to_json(Json::Value& value)
{
    value["pageNo"] = pageNo;
    value["pageSize"] = pageSize;
    value["fileId"] = JsonWriter::int64(fileId);
    value["fileType"] = fileType;
    return value;
}

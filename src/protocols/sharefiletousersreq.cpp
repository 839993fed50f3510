/*
 * Writes the files and the users as two separate lists, not paired by index.
 */
#include "sharefiletousersreq.h"

#include "jsonwriter.h"

Json::Value& ShareFileToUsersReq::to_json(Json::Value& value)
{
    value["fileIds"] = JsonWriter::list(fileIds);
    value["accessIds"] = JsonWriter::list(accessIds);
    value["fileType"] = fileType;
    return value;
}

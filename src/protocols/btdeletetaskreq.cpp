/*
 * Writes the task ids as a list beside the flag for deleting files.
 */
#include "btdeletetaskreq.h"

#include "jsonwriter.h"

Json::Value& BTDeleteTaskReq::to_json(Json::Value& value)
{
    value["downId"] = JsonWriter::list(downId);
    value["isDeleteFile"] = isDeleteFile;
    return value;
}

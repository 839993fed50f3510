/*
 * Writes the rename of a group entry as JSON, with both ids passed through the 64-bit writer.
 */
#include "modifypubdirorfilereq.h"

#include "jsonwriter.h"

Json::Value& ModifyPubDirOrFileReq::to_json(Json::Value& value)
{
    value["groupId"] = JsonWriter::int64(groupId);
    value["fileId"] = JsonWriter::int64(fileId);
    value["newFileName"] = JsonWriter::text(newFileName);
    return value;
}

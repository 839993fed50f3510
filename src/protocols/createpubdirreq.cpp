/*
 * Writes a group folder request; backNewName goes out each time, false unless the caller set it.
 */
#include "createpubdirreq.h"

#include "jsonwriter.h"

Json::Value& CreatePubDirReq::to_json(Json::Value& value)
{
    value["groupId"] = JsonWriter::int64(groupId);
    value["parentId"] = JsonWriter::int64(parentId);
    value["dirName"] = dirName;
    value["diskSerial"] = diskSerial;
    value["backNewName"] = backNewName;
    return value;
}

/*
 * Carries a folder rename between its fields and JSON, reading and writing the same two keys.
 */
#include "modifydirreq.h"

#include "jsonreader.h"
#include "jsonwriter.h"

ModifyDirReq::ModifyDirReq(qint64 fileId_, const std::string& newName_, bool isSafeBox_)
    : fileId(fileId_)
    , newName(newName_)
    , isSafeBox(isSafeBox_)
{
}

bool ModifyDirReq::from_json(const Json::Value& value)
{
    JsonReader in(value);
    in.read("fileId", fileId);
    in.read("newName", newName);
    return in.ok();
}

// A round trip through JSON drops isSafeBox: the object that reads the body keeps its own value.
Json::Value& ModifyDirReq::to_json(Json::Value& value)
{
    value["fileId"] = JsonWriter::int64(fileId);
    value["newName"] = newName;
    return value;
}

/*
 * Writes a file rename as JSON; the conversion goes one way only.
 */
#include "modifyfilereq.h"

#include "jsonwriter.h"

ModifyFileReq::ModifyFileReq(qint64 fileId_, const std::string& newName_, bool isSafeBox_)
    : fileId(fileId_)
    , newName(newName_)
    , isSafeBox(isSafeBox_)
{
}

bool ModifyFileReq::from_json(const Json::Value&)
{
    return false;
}

Json::Value& ModifyFileReq::to_json(Json::Value& value)
{
    value["fileId"] = JsonWriter::int64(fileId);
    // The key is "newFileName" here, while the folder rename uses "newName".
    value[f_newName] = newName;
    value["isSafeBox"] = isSafeBox;
    return value;
}

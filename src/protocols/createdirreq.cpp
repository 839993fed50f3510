/*
 * Carries a request for a single new folder to and from JSON, with the safe-box flag travelling
 * beside the disk and parent.
 */
#include "createdirreq.h"

#include "jsonreader.h"
#include "jsonwriter.h"

CreateDirReq::CreateDirReq(const std::string& diskSerial_, qint64 parentId_, const std::string& dirName_,
                           bool isSafeBox_)
    : diskSerial(diskSerial_)
    , parentId(parentId_)
    , dirName(dirName_)
    , isSafeBox(isSafeBox_)
{
}

bool CreateDirReq::from_json(const Json::Value& value)
{
    JsonReader in(value);
    in.read("diskSerial", diskSerial);
    in.read("parentId", parentId);
    in.read("dirName", dirName);
    in.read("isSafeBox", isSafeBox);
    return in.ok();
}

Json::Value& CreateDirReq::to_json(Json::Value& value)
{
    value["diskSerial"] = diskSerial;
    value["parentId"] = JsonWriter::int64(parentId);
    value["dirName"] = dirName;
    value["isSafeBox"] = isSafeBox;
    // Not a constructor parameter: a caller that wants a proposed name sets the field before this
    // call, otherwise false goes out.
    value["backNewName"] = backNewName;
    return value;
}

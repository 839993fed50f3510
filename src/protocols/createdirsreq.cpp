/*
 * Carries a request for a chain of folders to and from JSON; disk, parent and names travel, while
 * isSafeBox stays local in both directions.
 */
#include "createdirsreq.h"

#include "jsonreader.h"
#include "jsonwriter.h"

CreateDirsReq::CreateDirsReq(const std::string& diskSerial_, qint64 parentId_, bool isSafeBox_,
                             const QStringList& folderNames_)
    : diskSerial(diskSerial_)
    , parentId(parentId_)
    , isSafeBox(isSafeBox_)
    , folderNames(folderNames_)
{
}

// isSafeBox keeps the value it had before the call, which is false on a default-built request.
bool CreateDirsReq::from_json(const Json::Value& value)
{
    JsonReader in(value);
    in.read("diskSerial", diskSerial);
    in.read("parentId", parentId);
    in.readList("folderNames", folderNames);
    return in.ok();
}

Json::Value& CreateDirsReq::to_json(Json::Value& value)
{
    value["diskSerial"] = diskSerial;
    value["parentId"] = JsonWriter::int64(parentId);
    value["folderNames"] = JsonWriter::list(folderNames);
    return value;
}

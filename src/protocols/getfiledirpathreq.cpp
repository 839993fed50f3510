/*
 * Turns the sub-folder request into JSON and back with the same four keys; isSafeBox and samba are
 * separate flags, and setting one does not clear the other.
 */
#include "getfiledirpathreq.h"

#include "jsonreader.h"
#include "jsonwriter.h"

bool GetFileDirPathReq::from_json(const Json::Value& value)
{
    JsonReader in(value);
    in.read("diskSerial", diskSerial);
    in.read("fileId", fileId);
    in.read("isSafeBox", isSafeBox);
    in.read("samba", samba);
    return in.ok();
}

Json::Value& GetFileDirPathReq::to_json(Json::Value& value)
{
    value["diskSerial"] = diskSerial;
    value["fileId"] = JsonWriter::int64(fileId);
    value["isSafeBox"] = isSafeBox;
    value["samba"] = samba;
    return value;
}

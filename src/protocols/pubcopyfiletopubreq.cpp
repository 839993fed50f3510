/*
 * Writes a copy between two groups as JSON; the source group's id is a plain int, the target
 * group's a 64-bit one.
 */
#include "pubcopyfiletopubreq.h"

#include "jsonwriter.h"

Json::Value& PubCopyFileToPubReq::to_json(Json::Value& value)
{
    value["groupId"] = groupId;
    value["targetId"] = JsonWriter::int64(targetId);
    value["diskSerial"] = JsonWriter::text(diskSerial);
    value["targetGroupId"] = JsonWriter::int64(targetGroupId);
    value["movieFileIds"] = JsonWriter::list(movieFileIds);
    return value;
}

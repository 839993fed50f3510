/*
 * Writes the group, the target folder and the source entries, with isSamba telling the kinds of
 * source apart.
 */
#include "copyperipheraltopubreq.h"

#include "jsonwriter.h"

Json::Value& CopyPeripheralToPubReq::to_json(Json::Value& value)
{
    value["groupId"] = groupId;
    value["saveDirId"] = JsonWriter::int64(saveDirId);
    value["diskSerial"] = JsonWriter::text(diskSerial);
    value["isSamba"] = isSamba;
    value["fileNames"] = JsonWriter::list(fileNames);
    return value;
}

/*
 * Writes the group's entry ids with the target disk and path, and isSamba to mark a share.
 */
#include "copypubtoperipheralreq.h"

#include "jsonwriter.h"

Json::Value& CopyPubToPeripheralReq::to_json(Json::Value& value)
{
    value["groupId"] = groupId;
    value["diskSerial"] = JsonWriter::text(diskSerial);
    value["path"] = JsonWriter::text(path);
    value["isSamba"] = isSamba;
    value["ids"] = JsonWriter::list(ids);
    return value;
}

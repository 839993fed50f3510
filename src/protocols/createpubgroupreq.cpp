/*
 * Writes the name and the disk serial of the group to be created.
 */
#include "createpubgroupreq.h"

#include "jsonwriter.h"

Json::Value& CreatePubGroupReq::to_json(Json::Value& value)
{
    value["name"] = JsonWriter::text(name);
    value["diskSerial"] = JsonWriter::text(diskSerial);
    return value;
}

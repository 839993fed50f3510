/*
 * Writes a copy from a group to the user's own disk as JSON, all entry ids in one list.
 */
#include "moviefiletopersonreq.h"

#include "jsonwriter.h"

Json::Value& MovieFileToPersonReq::to_json(Json::Value& value)
{
    value["groupId"] = groupId;
    value["targetId"] = JsonWriter::int64(targetId);
    value["diskSerial"] = JsonWriter::text(diskSerial);
    value["movieFileIds"] = JsonWriter::list(movieFileIds);
    return value;
}

/*
 * Writes group, parent folder and disk beside the list of names, so one request describes the
 * entire chain.
 */
#include "createpubdirsreq.h"

#include "jsonwriter.h"

Json::Value& CreatePubDirsReq::to_json(Json::Value& value)
{
    value["groupId"] = JsonWriter::int64(groupId);
    value["parentId"] = JsonWriter::int64(parentId);
    value["diskSerial"] = JsonWriter::text(diskSerial);
    value["folderNames"] = JsonWriter::list(folderNames);
    return value;
}

/*
 * Writes the group and the ids of the entries to delete.
 */
#include "deletepubdirorfilereq.h"

#include "jsonwriter.h"

Json::Value& DeletePubDirOrFileReq::to_json(Json::Value& value)
{
    value["groupId"] = groupId;
    value["fileIds"] = JsonWriter::list(fileIds);
    return value;
}

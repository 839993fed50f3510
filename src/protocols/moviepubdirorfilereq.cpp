/*
 * Writes a move inside one group as JSON, one entry id per request.
 */
#include "moviepubdirorfilereq.h"

#include "jsonwriter.h"

Json::Value& MoviePubDirOrFileReq::to_json(Json::Value& value)
{
    value["groupId"] = groupId;
    value["movieFileId"] = JsonWriter::int64(movieFileId);
    value["targetId"] = JsonWriter::int64(targetId);
    return value;
}

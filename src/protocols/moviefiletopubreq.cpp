/*
 * Writes a copy or move into a group folder as JSON; actionType alone tells the two apart.
 */
#include "moviefiletopubreq.h"

#include "jsonwriter.h"

Json::Value& MovieFileToPubReq::to_json(Json::Value& value)
{
    value["groupId"] = groupId;
    value["targetId"] = JsonWriter::int64(targetId);
    value["actionType"] = actionType;
    value["movieFileIds"] = JsonWriter::list(movieFileIds);
    return value;
}

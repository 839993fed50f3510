/*
 * Sends the ids of the files concerned as one JSON list.
 */
#include "sharefiletocancelreq.h"

#include "jsonwriter.h"

Json::Value& ShareFileToCancelReq::to_json(Json::Value& value)
{
    value["fileIds"] = JsonWriter::list(fileIds);
    return value;
}

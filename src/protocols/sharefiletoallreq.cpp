/*
 * Packs the ids of the files to share into one JSON list.
 */
#include "sharefiletoallreq.h"

#include "jsonwriter.h"

Json::Value& ShareFileToAllReq::to_json(Json::Value& value)
{
    value["fileIds"] = JsonWriter::list(fileIds);
    return value;
}

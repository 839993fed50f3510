/*
 * Writes the id of the one group to delete.
 */
#include "delgroupreq.h"

#include "jsonwriter.h"

Json::Value& DelGroupReq::to_json(Json::Value& value)
{
    value["gId"] = JsonWriter::int64(gId);
    return value;
}

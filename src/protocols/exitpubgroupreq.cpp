/*
 * Writes the group and the one user who leaves it.
 */
#include "exitpubgroupreq.h"

#include "jsonwriter.h"

Json::Value& ExitPubGroupReq::to_json(Json::Value& value)
{
    value["gId"] = gId;
    value["accessId"] = JsonWriter::text(accessId);
    return value;
}

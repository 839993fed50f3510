/*
 * Writes the group id as a plain int beside the access ids.
 */
#include "delpubgroupmemberreq.h"

#include "jsonwriter.h"

Json::Value& DelPubGroupMemberReq::to_json(Json::Value& value)
{
    value["gId"] = gId;
    value["accessIds"] = JsonWriter::list(accessIds);
    return value;
}

/*
 * Writes one memberAuth for the whole accessIds list, so different rights take separate requests.
 */
#include "editpubgroupmemberreq.h"

#include "jsonwriter.h"

Json::Value& EditPubGroupMemberReq::to_json(Json::Value& value)
{
    value["memberAuth"] = memberAuth;
    value["gId"] = gId;
    value["accessIds"] = JsonWriter::list(accessIds);
    return value;
}

/*
 * Writes the group number as an integer and both users through JsonWriter::text.
 */
#include "changepubgroupownerreq.h"

#include "jsonwriter.h"

Json::Value& ChangePubGroupOwnerReq::to_json(Json::Value& value)
{
    value["gId"] = gId;
    value["fromUser"] = JsonWriter::text(fromUser);
    value["toUser"] = JsonWriter::text(toUser);
    return value;
}

/*
 * Writes the group's name and its member list into the request.
 */
#include "creategroupreq.h"

#include "jsonwriter.h"

Json::Value& CreateGroupReq::to_json(Json::Value& value)
{
    value["name"] = name;
    value["members"] = JsonWriter::list(members);
    return value;
}

/*
 * Reads the new group's id from the answer into an int.
 */
#include "createpubgroupresp.h"

#include "jsonreader.h"

bool CreatePubGroupResp::from_json(const Json::Value& value)
{
    JsonReader in(value);
    in.read("groupId", groupId);
    return in.ok();
}

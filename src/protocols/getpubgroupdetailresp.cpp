/*
 * Reads one group with the list reply's readGroup, so both replies map fields alike.
 */
#include "getpubgroupdetailresp.h"

#include "getpubgrouplistresp.h"
#include "jsonreader.h"

bool GetPubGroupDetailResp::from_json(const Json::Value& value)
{
    JsonReader in(value);
    group = GetPubGroupListResp::readGroup(in); // every field replaced
    return in.ok();
}

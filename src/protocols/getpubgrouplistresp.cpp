/*
 * Reads a page of groups. readGroup holds the mapping from JSON keys to PubGroup and also serves
 * the single-group reply, so a change to it affects both.
 */
#include "getpubgrouplistresp.h"

#include "jsonreader.h"

bool GetPubGroupListResp::from_json(const Json::Value& value)
{
    JsonReader in(value);
    in.read("offset", offset);
    in.read("totalPages", totalPages);
    in.read("totalNum", totalNum);
    in.readEach("listPath", list, [](JsonReader& e) { return readGroup(e); });
    return in.ok();
}

// Needs a reader placed on the group object itself: a list element here, the whole reply for the
// details.
PubGroup GetPubGroupListResp::readGroup(JsonReader& in)
{
    PubGroup group;
    in.read("id", group.gId);
    in.read("name", group.gName);
    in.read("ower", group.ower);
    in.read("userName", group.userName);
    in.read("memberAuthority", group.memberAuthority);
    in.read("status", group.status);
    in.read("totalSize", group.totalSize);
    in.read("diskSerial", group.diskSerial);
    in.read("createTime", group.createTime);
    in.read("lastModified", group.lastModified);
    return group;
}

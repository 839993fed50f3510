/*
 * Reads the page counters, then the group's users into fresh PubGroupUserInfo records.
 */
#include "getpubgroupmemlistresp.h"

#include "jsonreader.h"

bool GetPubGroupMemListResp::from_json(const Json::Value& value)
{
    JsonReader in(value);
    in.read("offset", offset);
    in.read("totalPages", totalPages);
    in.read("totalNum", totalNum);
    in.readEach("listPath", list, [](JsonReader& e) {
        PubGroupUserInfo user;
        e.read("accId", user.accId);
        e.read("headImg", user.headImg);
        e.read("markName", user.markName);
        e.read("memberAuthority", user.memberAuthority);
        e.read("createTime", user.createTime);
        return user;
    });
    // Asked after the reads; the counters and list may already have changed when it is false.
    return in.ok();
}

/*
 * Reads the page counters and the groups, with a second readEach for the members inside each
 * group.
 */
#include "grouplistresp.h"

#include "jsonreader.h"

bool GroupListResp::from_json(const Json::Value& value)
{
    JsonReader in(value);
    in.read("totalPages", totalPages);
    in.read("pageNo", pageNo);
    in.read("totalNum", totalNum);
    in.readEach("list", list, [](JsonReader& e) {
        UserGroupInfo g;
        e.read("gId", g.gId);
        e.read("gName", g.gName);
        e.read("gmNum", g.gmNum);
        // A bad member is dropped and its group kept, so gmNum may differ from members.size(). A
        // "members" value that is not an array fails the group.
        e.readEach("members", g.members, [](JsonReader& m) {
            DeviceUserInfo u;
            m.read("accessId", u.accessId);
            m.read("headImg", u.headImg);
            m.read("markName", u.markName);
            return u;
        });
        return g;
    });
    return in.ok();
}

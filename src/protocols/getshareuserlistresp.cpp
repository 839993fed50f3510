/*
 * Reads the page counters and the users, each parsed by ShareEntry and then given its share count.
 */
#include "getshareuserlistresp.h"

#include "jsonreader.h"
#include "shareentry.h"

bool GetShareUserListResp::from_json(const Json::Value& value)
{
    JsonReader in(value);
    in.read("totalPages", totalPages);
    in.read("pageNo", pageNo);
    in.read("totalNum", totalNum);
    in.readEach("list", list, [](JsonReader& e) {
        DeviceUserInfo user = ShareEntry::user(e);
        // A count that does not read leaves the user out.
        e.read("shareNum", user.shareNum);
        return user;
    });
    return in.ok();
}

#include "getshareuserlistresp.h"

#include "jsonreader.h"
#include "shareentry.h"

bool GetShareUserListResp::from_json(const Json::Value& value)
{
    JsonReader in(value);
    in.read("totalPages", totalPages);
    in.read("pageNo", pageNo);
    in.read("totalNum", totalNum);
    in.forEach("list", [this](JsonReader& e) {
        DeviceUserInfo user = ShareEntry::user(e);
        e.read("shareNum", user.shareNum);
        list.append(user);
    });
    return in.ok();
}

/*
 * Reads the "list" array into user records field by field; a record with a field that does not
 * read is left out while the others stay.
 */
#include "getv2userlistresp.h"

#include "jsonreader.h"

bool GetV2UserListResp::from_json(const Json::Value& value)
{
    JsonReader in(value);
    in.readEach("list", list, [](JsonReader& e) {
        DeviceUserInfo u;
        e.read("accessId", u.accessId);
        // The device id is not taken from the entry and stays empty.
        u.deviceId.clear();
        e.read("headImg", u.headImg);
        e.read("markName", u.markName);
        e.read("isAuth", u.isAuth);
        e.read("permission", u.permission);
        e.read("userStore", u.userStore);
        e.read("createTime", u.createTime);
        e.read("exteralDevice", u.exteralDevice);
        e.read("familyPhoto", u.familyPhoto);
        return u;
    });
    return in.ok();
}

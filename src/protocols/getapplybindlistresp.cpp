/*
 * Reads binding requests into the same DeviceUserInfo records that other user lists use.
 */
#include "getapplybindlistresp.h"

#include "jsonreader.h"

bool GetApplyBindListResp::from_json(const Json::Value& value)
{
    JsonReader in(value);
    in.readEach("list", list, [](JsonReader& e) {
        DeviceUserInfo u;
        e.read("accessId", u.accessId);
        // The applicant's keys have other names than the fields: applyHeadImg goes to headImg,
        // applyUserName to markName and reqDate to createTime.
        e.read("deviceId", u.deviceId);
        e.read("applyHeadImg", u.headImg);
        e.read("applyUserName", u.markName);
        u.isAuth = -1; // marks a binding request
        u.permission = 0;
        u.userStore = QStringLiteral("0B");
        e.read("reqDate", u.createTime);
        u.exteralDevice = 0;
        u.familyPhoto = 0;
        return u;
    });
    return in.ok();
}

#include "getshareuserandgrouplistresp.h"

#include "jsonreader.h"
#include "shareentry.h"

#include <QtCore/QHash>

bool GetShareUserAndGroupListResp::from_json(const Json::Value& value)
{
    JsonReader in(value);
    QHash<QString, DeviceUserInfo> byAccessId; // a later duplicate wins
    in.forEach("userList", [&](JsonReader& e) {
        const DeviceUserInfo user = ShareEntry::user(e);
        userList.append(user);
        byAccessId.insert(user.accessId, user);
    });
    in.forEach("groupList", [&](JsonReader& e) {
        UserGroupInfo group;
        e.read("gId", group.gId);
        e.read("gName", group.gName);
        for (const Json::Value& member : e.array("members")) {
            QString accessId;
            if (!JsonReader::convert(member, accessId)) {
                e.fail();
                continue;
            }
            // Members that are not among the users are left out.
            const auto user = byAccessId.constFind(accessId);
            if (user != byAccessId.constEnd())
                group.members.append(*user);
        }
        groupList.append(group);
    });
    return in.ok();
}

/*
 * Reads the users first, into both the public list and a temporary index by access id, then turns
 * each group's member ids into full user records through that index.
 */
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
        // forEach leaves the check to its callback, so a user that failed must return before
        // reaching the list or the index.
        if (!e.ok())
            return;
        userList.append(user);
        byAccessId.insert(user.accessId, user);
    });
    in.readEach("groupList", groupList, [&](JsonReader& e) {
        UserGroupInfo group;
        e.read("gId", group.gId);
        e.read("gName", group.gName);
        QStringList members;
        // A member id that does not convert fails the entry, and the whole group is left out.
        e.readList("members", members);
        for (const QString& accessId : qAsConst(members)) {
            // Members that are not among the users are left out.
            const auto user = byAccessId.constFind(accessId);
            if (user != byAccessId.constEnd())
                group.members.append(*user);
        }
        return group;
    });
    return in.ok();
}

/*
 * Reads one page in two passes: the users go into a map keyed by accessId, then each file takes
 * its owner's picture and name from that map.
 */
#include "getsharefileresp.h"

#include "jsonreader.h"
#include "shareentry.h"

bool GetShareFileResp::from_json(const Json::Value& value)
{
    JsonReader in(value);
    in.read("totalPages", totalPages);
    in.read("pageNo", pageNo);
    in.read("totalNum", totalNum);
    // Users first, whatever the order in the reply: the files look their owners up.
    in.forEach("userList", [this](JsonReader& e) {
        const DeviceUserInfo user = ShareEntry::user(e);
        if (e.ok())
            userList.insert(user.accessId, user);
    });
    in.readEach("fileList", fileList, [this](JsonReader& e) {
        ZrFileInfo f = ShareEntry::file(e, ShareEntry::SharedFile);
        const auto owner = userList.constFind(f.ower);
        // A file whose owner is not in the map stays in the list, with userHead and userName as
        // ShareEntry left them.
        if (owner != userList.constEnd()) {
            f.userHead = owner->headImg;
            f.userName = owner->markName;
        }
        return f;
    });
    return in.ok();
}

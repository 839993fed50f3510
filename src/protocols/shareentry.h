#pragma once

#include "deviceuserinfo.h"
#include "types/zrfileinfo.h"

class JsonReader;

// File and user entries of the user-share lists.
class ShareEntry {
public:
    enum FileKind {
        SharedFile, // a share list entry: carries "shareTime"
        FolderFile, // an entry of a shared folder or search: carries "labelId"
    };

    // Every key overwrites its field (a missing "publicType" reads 0); the media
    // type is set.
    static ZrFileInfo file(JsonReader& in, FileKind kind);
    // "accessId", "headImg" and "markName".
    static DeviceUserInfo user(JsonReader& in);
};

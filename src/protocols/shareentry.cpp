/*
 * Turns one JSON entry of a share list into a file or user record; neither method checks in.ok(),
 * which is left to the caller.
 */
#include "shareentry.h"

#include "fileentry.h"
#include "jsonreader.h"

ZrFileInfo ShareEntry::file(JsonReader& in, FileKind kind)
{
    ZrFileInfo f;
    FileEntry::readSharedKeys(in, f);
    // Only the key of this kind is read; the other field keeps its default.
    if (kind == SharedFile)
        in.read("shareTime", f.shareTime);
    else
        in.read("labelId", f.labelId);
    f.mediaType();
    return f;
}

DeviceUserInfo ShareEntry::user(JsonReader& in)
{
    DeviceUserInfo u;
    in.read("accessId", u.accessId);
    in.read("headImg", u.headImg);
    in.read("markName", u.markName);
    return u;
}

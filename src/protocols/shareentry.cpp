#include "shareentry.h"

#include "jsonreader.h"

ZrFileInfo ShareEntry::file(JsonReader& in, FileKind kind)
{
    ZrFileInfo f;
    in.read("id", f.id);
    in.read("name", f.name);
    in.read("isFile", f.isFile);
    in.read("fileLen", f.fileLen);
    in.read("size", f.size);
    in.read("ower", f.ower);
    in.read("createTime", f.createTime);
    in.read("lastModified", f.lastModified);
    in.read("publicType", f.publicType);
    in.read("isCollect", f.isCollect);
    in.read("fileMd5", f.fileMd5);
    in.read("mime_type", f.mime_type);
    in.read("downStatus", f.downStatus);
    in.read("status", f.status);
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

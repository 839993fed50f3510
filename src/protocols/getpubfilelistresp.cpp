#include "getpubfilelistresp.h"

#include "jsonreader.h"

bool GetPubFileListResp::from_json(const Json::Value& value)
{
    JsonReader in(value);
    in.read("offset", offset);
    in.read("totalPages", totalPages);
    in.read("totalNum", totalNum);
    in.forEach("listPath", [this](JsonReader& e) {
        ZrFileInfo f;
        e.read("id", f.id);
        e.read("name", f.name);
        e.read("isFile", f.isFile);
        e.read("fileLen", f.fileLen);
        e.read("size", f.size);
        e.read("ower", f.ower);
        e.read("createTime", f.createTime);
        e.read("lastModified", f.lastModified);
        e.read("publicType", f.publicType);
        e.read("isCollect", f.isCollect);
        e.read("fileMd5", f.fileMd5);
        e.read("mime_type", f.mime_type);
        e.read("downStatus", f.downStatus);
        e.read("status", f.status);
        e.read("labelId", f.labelId);
        e.read("fileCatetory", f.fileCatetory);
        e.read("groupId", f.groupId);
        f.mediaType();
        list.append(f);
    });
    return in.ok();
}

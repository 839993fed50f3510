#include "getexterlinkreslistresp.h"

#include "jsonreader.h"

GetExterLinkResListResp::GetExterLinkResListResp(int code, const std::string& message)
    : APIBase(code, message)
{
}

bool GetExterLinkResListResp::from_json(const Json::Value& value)
{
    JsonReader in(value);
    in.read("offset", offset);
    in.read("totalPages", totalPages);
    in.read("totalNum", totalNum);
    in.forEach("listPath", [this](JsonReader& e) {
        ZrFileInfo f;
        e.read("ower", f.ower);
        e.read("isFile", f.isFile);
        e.read("publicType", f.publicType);
        e.read("isCollect", f.isCollect);
        e.read("fileMd5", f.fileMd5);
        e.read("fileLen", f.fileLen);
        e.read("size", f.size);
        e.read("labelId", f.labelId);
        e.read("createTime", f.createTime);
        e.read("name", f.name);
        e.read("mime_type", f.mime_type);
        e.read("id", f.id);
        e.read("lastModified", f.lastModified);
        e.read("downStatus", f.downStatus);
        e.read("status", f.status);
        e.read("fileCatetory", f.fileCatetory);
        e.read("groupId", f.groupId);
        f.mediaType();
        // Later requests for this file go the way this page came.
        f.mode = shareKind;
        f.shareId = JsonReader::qstr(shareId);
        f.extractedCode = JsonReader::qstr(shareCode);
        list.append(f);
    });
    return in.ok();
}

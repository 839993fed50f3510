#include "getlabelfilelistresp.h"

#include "jsonreader.h"

#include <ostream>

bool GetLabelFileListResp::from_json(const Json::Value& value)
{
    JsonReader in(value);
    in.read("fileNum", fileNum);
    in.read("totalPages", totalPages);
    in.read("pageNo", pageNo);
    in.forEach("listPath", [this](JsonReader& e) {
        ZrFileInfo f;
        e.read("fileLen", f.fileLen);
        e.read("id", f.id);
        e.read("downStatus", f.downStatus);
        e.read("status", f.status);
        e.read("name", f.name);
        e.read("isFile", f.isFile);
        e.read("fileMd5", f.fileMd5);
        e.read("size", f.size);
        // Taken only from a JSON integer; anything else keeps the default.
        const Json::Value* publicType = e.find("publicType");
        if (publicType != nullptr && publicType->isInt())
            f.publicType = publicType->asInt();
        e.read("isCollect", f.isCollect);
        e.read("videoTime", f.videoTime);
        e.read("ower", f.ower);
        e.read("lastModified", f.lastModified);
        e.read("createTime", f.createTime);
        e.read("mime_type", f.mime_type);
        e.read("labelId", f.labelId);
        f.sectionName();
        f.mediaType();
        list.append(f);
    });
    return in.ok();
}

std::ostream& operator<<(std::ostream& out, const GetLabelFileListResp&)
{
    return out;
}

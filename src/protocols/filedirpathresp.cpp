/*
 * Reads the sub-folders of a folder from "listPath" and writes a shorter form of them, without
 * path or type.
 */
#include "filedirpathresp.h"

#include "jsonreader.h"
#include "jsonwriter.h"

bool FileDirPathResp::from_json(const Json::Value& value)
{
    JsonReader in(value);
    in.readEach("listPath", list, [](JsonReader& e) {
        ZrFolderInfo f;
        e.read("id", f.fid);
        e.read("name", f.name);
        e.read("filePath", f.filePath);
        e.read("isSamba", f.isDevice);
        // A Samba entry becomes type 3; the others keep the default type of ZrFolderInfo.
        if (f.isDevice)
            f.type = 3;
        e.read("lastModified", f.lastModified);
        return f;
    });
    return in.ok();
}

Json::Value& FileDirPathResp::to_json(Json::Value& value)
{
    // Null until the first append, so an empty list is written as null.
    Json::Value entries;
    for (const ZrFolderInfo& f : list) {
        Json::Value o(Json::objectValue);
        o["id"] = JsonWriter::int64(f.fid);
        o["name"] = JsonWriter::text(f.name);
        o["isDevice"] = f.isDevice;
        o["lastModified"] = JsonWriter::int64(f.lastModified);
        entries.append(o);
    }
    value["listPath"] = entries;
    return value;
}

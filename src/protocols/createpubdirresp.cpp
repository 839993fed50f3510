/*
 * Reads the id and the proposed name; dirName, parentId and groupId are left as they were.
 */
#include "createpubdirresp.h"

#include "jsonreader.h"

bool CreatePubDirResp::from_json(const Json::Value& value)
{
    JsonReader in(value);
    in.read("dirId", dirId);
    in.read("backNewName", backNewName);
    return in.ok();
}

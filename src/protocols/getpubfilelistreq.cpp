/*
 * Writes the folder or search query; every key is written each time, keyValue included when it is
 * empty.
 */
#include "getpubfilelistreq.h"

#include "jsonwriter.h"

Json::Value& GetPubFileListReq::to_json(Json::Value& value)
{
    value["groupId"] = groupId;
    value["fileId"] = JsonWriter::int64(fileId);
    value["keyValue"] = JsonWriter::text(keyValue);
    value["offset"] = offset;
    value["pageSize"] = pageSize;
    value["isSort"] = isSort;
    value["isDir"] = isDir;
    value["condition"] = condition;
    return value;
}

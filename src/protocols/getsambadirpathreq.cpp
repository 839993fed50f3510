/*
 * Serializes a paged Samba path listing, with 64-bit page numbers and the path as UTF-8.
 */
#include "getsambadirpathreq.h"

#include "jsonwriter.h"

Json::Value& GetSambaDirPathReq::to_json(Json::Value& value)
{
    value["pageNo"] = JsonWriter::int64(pageNo);
    value["pageSize"] = JsonWriter::int64(pageSize);
    value["pathName"] = JsonWriter::text(pathName);
    value["isDir"] = isDir;
    return value;
}

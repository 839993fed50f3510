/*
 * Turns the query for a label's files into JSON and back, with the same three 64-bit numbers in
 * both directions.
 */
#include "getlabelfilelistreq.h"

#include "jsonreader.h"
#include "jsonwriter.h"

#include <ostream>

GetLabelFileListReq::GetLabelFileListReq(qint64 labelId, qint64 pageNo, qint64 pageSize)
    : labelId(labelId)
    , pageNo(pageNo)
    , pageSize(pageSize)
{
}

bool GetLabelFileListReq::from_json(const Json::Value& value)
{
    JsonReader in(value);
    in.read("labelId", labelId);
    in.read("pageNo", pageNo);
    in.read("pageSize", pageSize);
    return in.ok();
}

// Adds its keys to the caller's value and returns that same value; other keys already in it stay.
Json::Value& GetLabelFileListReq::to_json(Json::Value& value)
{
    value["labelId"] = JsonWriter::int64(labelId);
    value["pageNo"] = JsonWriter::int64(pageNo);
    value["pageSize"] = JsonWriter::int64(pageSize);
    return value;
}

std::ostream& operator<<(std::ostream& out, const GetLabelFileListReq&)
{
    return out;
}

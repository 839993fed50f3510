/*
 * Turns the label-list query into JSON and back; both paging values are 64-bit.
 */
#include "getlabellistreq.h"

#include "jsonreader.h"
#include "jsonwriter.h"

#include <ostream>

// Values are stored as given; the default constructor leaves both at 0, which to_json does not
// check.
GetLabelListReq::GetLabelListReq(qint64 pageNo, qint64 pageSize)
    : pageNo(pageNo)
    , pageSize(pageSize)
{
}

bool GetLabelListReq::from_json(const Json::Value& value)
{
    JsonReader in(value);
    in.read("pageNo", pageNo);
    in.read("pageSize", pageSize);
    return in.ok();
}

Json::Value& GetLabelListReq::to_json(Json::Value& value)
{
    value["pageNo"] = JsonWriter::int64(pageNo);
    value["pageSize"] = JsonWriter::int64(pageSize);
    return value;
}

std::ostream& operator<<(std::ostream& out, const GetLabelListReq&)
{
    return out;
}

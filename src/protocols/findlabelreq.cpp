/*
 * Builds the body of a paged label search: the search text plus page number and size.
 */
#include "findlabelreq.h"

#include "jsonwriter.h"

#include <ostream>

FindLabelReq::FindLabelReq(const QString& keyValue, qint64 pageNo, qint64 pageSize)
    : keyValue(keyValue)
    , pageNo(pageNo)
    , pageSize(pageSize)
{
}

Json::Value& FindLabelReq::to_json(Json::Value& value)
{
    value["keyValue"] = JsonWriter::text(keyValue);
    value["pageNo"] = JsonWriter::int64(pageNo);
    value["pageSize"] = JsonWriter::int64(pageSize);
    return value;
}

// Returns the stream as it came, so further output can be chained after it.
std::ostream& operator<<(std::ostream& out, const FindLabelReq&)
{
    return out;
}

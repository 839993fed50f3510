/*
 * Builds the body of a paged search inside one label.
 */
#include "findlabelfilereq.h"

#include "jsonwriter.h"

#include <ostream>

// labelId and the two page values share one integer type, so a wrong order compiles unnoticed.
FindLabelFileReq::FindLabelFileReq(qint64 labelId, const QString& keyValue, qint64 pageNo, qint64 pageSize)
    : labelId(labelId)
    , keyValue(keyValue)
    , pageNo(pageNo)
    , pageSize(pageSize)
{
}

Json::Value& FindLabelFileReq::to_json(Json::Value& value)
{
    value["labelId"] = JsonWriter::int64(labelId);
    value["keyValue"] = JsonWriter::text(keyValue);
    value["pageNo"] = JsonWriter::int64(pageNo);
    value["pageSize"] = JsonWriter::int64(pageSize);
    return value;
}

// Hands the stream back unchanged, so it can stand inside a longer log line.
std::ostream& operator<<(std::ostream& out, const FindLabelFileReq&)
{
    return out;
}

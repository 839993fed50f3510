/*
 * Writes the paging, file and sort fields of a safe box listing into the caller's JSON value;
 * reading back is refused and the stream form is empty.
 */
#include "getsafetyboxlistreq.h"

#include "jsonwriter.h"

#include <ostream>

GetSafetyBoxListReq::GetSafetyBoxListReq(qint64 fileId, int fileType, qint64 pageNo, qint64 pageSize)
    : fileId(fileId)
    , fileType(fileType)
    , pageNo(pageNo)
    , pageSize(pageSize)
{
}

bool GetSafetyBoxListReq::from_json(const Json::Value&)
{
    return false; // a request that is never read back
}

Json::Value& GetSafetyBoxListReq::to_json(Json::Value& value)
{
    value["fileId"] = JsonWriter::int64(fileId);
    value["fileType"] = fileType;
    // Neither sort type is a constructor argument: both go out as 0 unless the caller sets the
    // public fields first.
    value["fileNameSortType"] = fileNameSortType;
    value["fileTimeSortType"] = fileTimeSortType;
    value["pageNo"] = JsonWriter::int64(pageNo);
    value["pageSize"] = JsonWriter::int64(pageSize);
    return value;
}

std::ostream& operator<<(std::ostream& out, const GetSafetyBoxListReq&)
{
    return out;
}

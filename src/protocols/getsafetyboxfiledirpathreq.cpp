/*
 * Writes the query for a safe-box folder on one disk. It goes one way only: to_json fills the
 * JSON, from_json refuses to read.
 */
#include "getsafetyboxfiledirpathreq.h"

#include "jsonwriter.h"

#include <ostream>

GetSafetyBoxFileDirPathReq::GetSafetyBoxFileDirPathReq(qint64 fileId, const QString& diskSerial, qint64 pageNo, qint64 pageSize)
    : fileId(fileId)
    , diskSerial(diskSerial)
    , pageNo(pageNo)
    , pageSize(pageSize)
{
}

// Ignores its argument and leaves the fields as they were, so a false here says nothing about the
// JSON.
bool GetSafetyBoxFileDirPathReq::from_json(const Json::Value&)
{
    return false; // a request that is never read back
}

Json::Value& GetSafetyBoxFileDirPathReq::to_json(Json::Value& value)
{
    value["fileId"] = JsonWriter::int64(fileId);
    value["diskSerial"] = JsonWriter::text(diskSerial);
    value["pageNo"] = JsonWriter::int64(pageNo);
    value["pageSize"] = JsonWriter::int64(pageSize);
    return value;
}

std::ostream& operator<<(std::ostream& out, const GetSafetyBoxFileDirPathReq&)
{
    return out;
}

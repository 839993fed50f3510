/*
 * Writes a move within the safe box as JSON and gives the request an empty log form.
 */
#include "moveinsafetyboxreq.h"

#include "jsonwriter.h"

#include <ostream>

MoveInSafetyBoxReq::MoveInSafetyBoxReq(qint64 targetId, const QString& diskSerial, qint64 movieFileId)
    : targetId(targetId)
    , diskSerial(diskSerial)
    , movieFileId(movieFileId)
{
}

// Fails for any input and leaves the fields as they were.
bool MoveInSafetyBoxReq::from_json(const Json::Value&)
{
    return false; // a request that is never read back
}

Json::Value& MoveInSafetyBoxReq::to_json(Json::Value& value)
{
    value["targetId"] = JsonWriter::int64(targetId);
    value["diskSerial"] = JsonWriter::text(diskSerial);
    value["movieFileId"] = JsonWriter::int64(movieFileId);
    return value;
}

// Returning the stream lets a log line go on past the request.
std::ostream& operator<<(std::ostream& out, const MoveInSafetyBoxReq&)
{
    return out;
}

/*
 * Writes a move of several files out of the safe box as JSON, with one target folder and disk for
 * the whole list.
 */
#include "removefromsafetyboxreq.h"

#include "jsonwriter.h"

#include <ostream>

RemoveFromSafetyBoxReq::RemoveFromSafetyBoxReq(qint64 dirId, const QString& diskSerial, const QList<qint64>& fileIds)
    : dirId(dirId)
    , diskSerial(diskSerial)
    , fileIds(fileIds)
{
}

// Fails for any input and leaves the fields as they were.
bool RemoveFromSafetyBoxReq::from_json(const Json::Value&)
{
    return false; // a request that is never read back
}

Json::Value& RemoveFromSafetyBoxReq::to_json(Json::Value& value)
{
    value["dirId"] = JsonWriter::int64(dirId);
    value["diskSerial"] = JsonWriter::text(diskSerial);
    value["fileIds"] = JsonWriter::list(fileIds);
    return value;
}

// Neither the target nor the file ids reach the stream.
std::ostream& operator<<(std::ostream& out, const RemoveFromSafetyBoxReq&)
{
    return out;
}

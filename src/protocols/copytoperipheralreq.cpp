/*
 * Writes the file ids and the target path into the request JSON.
 */
#include "copytoperipheralreq.h"

#include "jsonwriter.h"

CopyToPeripheralReq::CopyToPeripheralReq(const QString& path, const QList<qint64>& ids)
    : path(path)
    , ids(ids)
{
}

// Unlike the base version, this reports failure whatever the input.
bool CopyToPeripheralReq::from_json(const Json::Value&)
{
    return false; // a request that is never read back
}

Json::Value& CopyToPeripheralReq::to_json(Json::Value& value)
{
    value["ids"] = JsonWriter::list(ids);
    value["path"] = JsonWriter::text(path);
    return value;
}

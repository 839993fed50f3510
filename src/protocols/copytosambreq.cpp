/*
 * Holds the disk serial, path and file ids of a Samba copy and writes them into a JSON object; the
 * type goes one way, since parsing reports failure whatever it is given.
 */
#include "copytosambreq.h"

#include "jsonwriter.h"

CopyToSambReq::CopyToSambReq(const QString& diskSerial, const QString& path, const QList<qint64>& ids)
    : diskSerial(diskSerial)
    , path(path)
    , ids(ids)
{
}

bool CopyToSambReq::from_json(const Json::Value&)
{
    return false; // a request that is never read back
}

Json::Value& CopyToSambReq::to_json(Json::Value& value)
{
    value["ids"] = JsonWriter::list(ids);
    value["path"] = JsonWriter::text(path);
    value["diskSerial"] = JsonWriter::text(diskSerial);
    return value;
}

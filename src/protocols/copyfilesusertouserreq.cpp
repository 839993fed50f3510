/*
 * Writes the target folder, the disk and the file ids into the request JSON.
 */
#include "copyfilesusertouserreq.h"

#include "jsonwriter.h"

// In each initialiser the outer name is the member and the inner one the parameter, so equal names
// do not clash.
CopyFilesUserToUserReq::CopyFilesUserToUserReq(qint64 saveDirId, const QString& diskSerial, const QList<qint64>& ids)
    : saveDirId(saveDirId)
    , diskSerial(diskSerial)
    , ids(ids)
{
}

bool CopyFilesUserToUserReq::from_json(const Json::Value&)
{
    return false; // a request that is never read back
}

Json::Value& CopyFilesUserToUserReq::to_json(Json::Value& value)
{
    value["saveDirId"] = JsonWriter::int64(saveDirId);
    value["diskSerial"] = JsonWriter::text(diskSerial);
    value["ids"] = JsonWriter::list(ids);
    return value;
}

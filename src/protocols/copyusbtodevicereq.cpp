/*
 * Carries a USB copy request to and from JSON under the same three keys, so a key renamed in one
 * direction must be renamed in the other.
 */
#include "copyusbtodevicereq.h"

#include "jsonreader.h"
#include "jsonwriter.h"

#include <ostream>

CopyUsbToDeviceReq::CopyUsbToDeviceReq(qint64 saveDirId, const QString& diskSerial, const QStringList& fileNames)
    : saveDirId(saveDirId)
    , diskSerial(diskSerial)
    , fileNames(fileNames)
{
}

// The reader fills the members directly, one after another, so a false result may leave the
// request partly changed.
bool CopyUsbToDeviceReq::from_json(const Json::Value& value)
{
    JsonReader in(value);
    in.read("saveDirId", saveDirId);
    in.read("diskSerial", diskSerial);
    in.readList("fileNames", fileNames);
    return in.ok();
}

Json::Value& CopyUsbToDeviceReq::to_json(Json::Value& value)
{
    value["saveDirId"] = JsonWriter::int64(saveDirId);
    value["diskSerial"] = JsonWriter::text(diskSerial);
    value["fileNames"] = JsonWriter::list(fileNames);
    return value;
}

std::ostream& operator<<(std::ostream& out, const CopyUsbToDeviceReq&)
{
    return out;
}

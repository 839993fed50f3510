/*
 * Carries the names of the entries to delete as one JSON list, under the same key both ways. The
 * stream operator keeps those names out of its output.
 */
#include "usbdeletefilereq.h"

#include "jsonreader.h"
#include "jsonwriter.h"

#include <ostream>

UsbDeleteFileReq::UsbDeleteFileReq(const QStringList& fileNames)
    : fileNames(fileNames)
{
}

bool UsbDeleteFileReq::from_json(const Json::Value& value)
{
    JsonReader in(value);
    in.readList("fileNames", fileNames);
    return in.ok();
}

Json::Value& UsbDeleteFileReq::to_json(Json::Value& value)
{
    value["fileNames"] = JsonWriter::list(fileNames);
    return value;
}

std::ostream& operator<<(std::ostream& out, const UsbDeleteFileReq&)
{
    return out;
}

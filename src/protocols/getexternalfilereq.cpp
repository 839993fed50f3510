/*
 * Builds the request for one page of a storage folder and picks the command name to send it under.
 * The request does not hold the storage kind, so the caller passes that to getExternalFileCmd.
 */
#include "getexternalfilereq.h"

#include "jsonreader.h"
#include "jsonwriter.h"
#include "zrcommands2.h"

#include <ostream>

GetExternalFileReq::GetExternalFileReq(qint64 pageNo, qint64 pageCount, const QString& pathName)
    : pageNo(pageNo)
    , pageCount(pageCount)
    , pathName(pathName)
{
}

bool GetExternalFileReq::from_json(const Json::Value& value)
{
    JsonReader in(value);
    in.read("pageNo", pageNo);
    in.read("pathName", pathName);
    return in.ok();
}

Json::Value& GetExternalFileReq::to_json(Json::Value& value)
{
    value["pageNo"] = JsonWriter::int64(pageNo);
    value["pathName"] = JsonWriter::text(pathName);
    return value;
}

std::ostream& operator<<(std::ostream& out, const GetExternalFileReq&)
{
    return out;
}

std::string GetExternalFileReq::getExternalFileCmd(int type)
{
    switch (type) {
    case 2:
        return ZrCommands::GetSDPath.name;
    case 3:
        return ZrCommands::GetSambPath.name;
    // Kinds 0, 1 or 9 all end up here, so an unknown kind is not reported as an error.
    default:
        return ZrCommands::GetUDiskPath.name;
    }
}

/*
 * Carries a paged search between its fields and JSON, reading and writing the same seven keys. The
 * constructors set where and what to search and leave type and the page fields at the header's
 * defaults, so a new request asks for page 1 with a page size of 40.
 */
#include "searchdirpathreq.h"

#include "jsonreader.h"
#include "jsonwriter.h"

// Hands over to the four-argument form with dirId 0: ("A", "x", false) becomes ("A", 0, "x",
// false).
SearchDirPathReq::SearchDirPathReq(const std::string& diskSerial_, const std::string& keyValue_, bool isSafetyBox_)
    : SearchDirPathReq(diskSerial_, 0, keyValue_, isSafetyBox_)
{
}

SearchDirPathReq::SearchDirPathReq(const std::string& diskSerial_, qint64 dirId_, const std::string& keyValue_,
                                   bool isSafetyBox_)
    : diskSerial(diskSerial_)
    , dirId(dirId_)
    , isSafetyBox(isSafetyBox_)
    , keyValue(keyValue_)
{
}

bool SearchDirPathReq::from_json(const Json::Value& value)
{
    JsonReader in(value);
    in.read("diskSerial", diskSerial);
    in.read("dirId", dirId);
    in.read("isSafetyBox", isSafetyBox);
    in.read("keyValue", keyValue);
    in.read("type", type);
    in.read("pageNo", pageNo);
    in.read("pageSize", pageSize);
    return in.ok();
}

Json::Value& SearchDirPathReq::to_json(Json::Value& value)
{
    value["diskSerial"] = diskSerial;
    value["dirId"] = JsonWriter::int64(dirId);
    value["isSafetyBox"] = isSafetyBox;
    value["keyValue"] = keyValue;
    value["type"] = type;
    value["pageNo"] = JsonWriter::int64(pageNo);
    value["pageSize"] = JsonWriter::int64(pageSize);
    return value;
}

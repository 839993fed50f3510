/*
 * Converts a folder page request to and from JSON. The page is chosen by number or by offset, and
 * to_json decides which of the two is sent.
 */
#include "getdirpathreq.h"

#include "jsonreader.h"
#include "jsonwriter.h"

// Four qint64 arguments stand in a row, so a wrong order compiles. samba is not among them and
// stays false until assigned.
GetDirPathReq::GetDirPathReq(const std::string& diskSerial_, qint64 fileId_, qint64 pageNo_, qint64 offset_,
                             qint64 pageSize_, bool isSort_, int condition_, bool isSafetyBox_)
    : diskSerial(diskSerial_)
    , fileId(fileId_)
    , pageNo(pageNo_)
    , offset(offset_)
    , pageSize(pageSize_)
    , isSort(isSort_)
    , condition(condition_)
    , isSafetyBox(isSafetyBox_)
{
}

bool GetDirPathReq::from_json(const Json::Value& value)
{
    JsonReader in(value);
    in.read("diskSerial", diskSerial);
    in.read("fileId", fileId);
    in.read("pageNo", pageNo);
    in.read("offset", offset);
    in.read("pageSize", pageSize);
    in.read("isSort", isSort);
    in.read("condition", condition);
    in.read("isSafetyBox", isSafetyBox);
    return in.ok();
}

Json::Value& GetDirPathReq::to_json(Json::Value& value)
{
    value["diskSerial"] = diskSerial;
    value["fileId"] = JsonWriter::int64(fileId);
    // pageNo 3 with offset 200 sends "pageNo" 3 and drops the offset; pageNo 0 with offset 200
    // sends "offset" 200.
    if (pageNo >= 1)
        value["pageNo"] = JsonWriter::int64(pageNo);
    else
        value["offset"] = JsonWriter::int64(offset);
    value["pageSize"] = JsonWriter::int64(pageSize);
    value["isSort"] = isSort;
    value["condition"] = condition;
    value["isSafetyBox"] = isSafetyBox;
    value["samba"] = samba;
    return value;
}

/*
 * Turns a media query into JSON and back. The position is sent either as a page number or as an
 * offset, and pageNo decides which.
 */
#include "getmediafilegroupreq.h"

#include "jsonreader.h"
#include "jsonwriter.h"

GetMediaFileGroupReq::GetMediaFileGroupReq(const std::string& className_, qint64 pageNo_, qint64 offset_,
                                           qint64 pageSize_)
    : className(className_)
    , pageNo(pageNo_)
    , offset(offset_)
    , pageSize(pageSize_)
{
}

bool GetMediaFileGroupReq::from_json(const Json::Value& value)
{
    JsonReader in(value);
    in.read("className", className);
    in.read("pageNo", pageNo);
    in.read("offset", offset);
    in.read("dateType", dateType);
    in.read("isSort", isSort);
    in.read("condition", condition);
    in.read("pageSize", pageSize);
    return in.ok();
}

Json::Value& GetMediaFileGroupReq::to_json(Json::Value& value)
{
    value["className"] = className;
    // With pageNo 2 and offset 120 only pageNo 2 is written; with pageNo 0 and offset 120 only
    // offset 120 is. Page numbers count from 1, so 0 selects offset paging.
    if (pageNo >= 1)
        value["pageNo"] = JsonWriter::int64(pageNo);
    else
        value["offset"] = JsonWriter::int64(offset);
    value["dateType"] = dateType;
    value["isSort"] = isSort;
    value["condition"] = condition;
    value["pageSize"] = JsonWriter::int64(pageSize);
    return value;
}

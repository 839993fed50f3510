/*
 * Carries a document query to JSON and back, using the same five keys both ways.
 */
#include "getdocfortypereq.h"

#include "jsonreader.h"
#include "jsonwriter.h"

#include <ostream>

// Leaves dateType at 1 and isSort at false; a caller wanting other values sets the fields
// afterwards.
GetDocForTypeReq::GetDocForTypeReq(const std::string& docType, qint64 pageNo, qint64 pageSize)
    : docType(docType)
    , pageNo(pageNo)
    , pageSize(pageSize)
{
}

bool GetDocForTypeReq::from_json(const Json::Value& value)
{
    JsonReader in(value);
    in.read("docType", docType);
    in.read("pageNo", pageNo);
    in.read("pageSize", pageSize);
    in.read("dateType", dateType);
    in.read("isSort", isSort);
    // Asked only after the reads, so a false result can leave a partly changed request.
    return in.ok();
}

Json::Value& GetDocForTypeReq::to_json(Json::Value& value)
{
    value["docType"] = JsonWriter::text(docType);
    value["pageNo"] = JsonWriter::int64(pageNo);
    value["pageSize"] = JsonWriter::int64(pageSize);
    value["dateType"] = dateType;
    value["isSort"] = isSort;
    return value;
}

std::ostream& operator<<(std::ostream& out, const GetDocForTypeReq&)
{
    return out;
}

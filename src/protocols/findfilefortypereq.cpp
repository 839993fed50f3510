/*
 * Builds the body of a paged search by media type. It works in one direction: to_json writes the
 * fields, from_json refuses.
 */
#include "findfilefortypereq.h"

#include "jsonwriter.h"

// type comes first and keyValue second; both are strings, so swapping them still compiles.
// isSafetyBox is not an argument.
FindFileForTypeReq::FindFileForTypeReq(const QString& type, const QString& keyValue, int findType, qint64 pageNo, qint64 pageSize)
    : keyValue(keyValue)
    , findType(findType)
    , type(type)
    , pageNo(pageNo)
    , pageSize(pageSize)
{
}

bool FindFileForTypeReq::from_json(const Json::Value&)
{
    return false; // a request that is never read back
}

Json::Value& FindFileForTypeReq::to_json(Json::Value& value)
{
    value["isSafetyBox"] = isSafetyBox;
    value["keyValue"] = JsonWriter::text(keyValue);
    value["findType"] = findType;
    value["type"] = JsonWriter::text(type);
    value["pageNo"] = JsonWriter::int64(pageNo);
    value["pageSize"] = JsonWriter::int64(pageSize);
    return value;
}

/*
 * Pairs a share id with its extractedCode text and writes both; an empty code still gets its key.
 */
#include "devicesharegettokenreq.h"

#include "jsonwriter.h"

DeviceShareGetTokenReq::DeviceShareGetTokenReq(const QString& shareId, const QString& extractedCode)
    : shareId(shareId)
    , extractedCode(extractedCode)
{
}

Json::Value& DeviceShareGetTokenReq::to_json(Json::Value& value)
{
    value["shareId"] = JsonWriter::text(shareId);
    value["extractedCode"] = JsonWriter::text(extractedCode);
    return value;
}

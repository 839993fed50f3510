/*
 * Carries the four values of a link report from the constructor into the JSON body.
 */
#include "devicesharereportreq.h"

#include "jsonwriter.h"

DeviceShareReportReq::DeviceShareReportReq(const QString& shareId, const QString& phone, int type, const QString& reason)
    : shareId(shareId)
    , phone(phone)
    , type(type)
    , reason(reason)
{
}

Json::Value& DeviceShareReportReq::to_json(Json::Value& value)
{
    value["shareId"] = JsonWriter::text(shareId);
    value["phone"] = JsonWriter::text(phone);
    // Goes out as a JSON number, while the other three pass through JsonWriter::text.
    value["type"] = type;
    value["reason"] = JsonWriter::text(reason);
    return value;
}

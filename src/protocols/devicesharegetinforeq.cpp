/*
 * Holds a share id and writes it as the request's only field.
 */
#include "devicesharegetinforeq.h"

#include "jsonwriter.h"

DeviceShareGetInfoReq::DeviceShareGetInfoReq(const QString& shareId)
    : shareId(shareId)
{
}

Json::Value& DeviceShareGetInfoReq::to_json(Json::Value& value)
{
    value["shareId"] = JsonWriter::text(shareId);
    return value;
}

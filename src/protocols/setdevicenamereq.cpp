/*
 * Writes the device name as the request's one JSON field.
 */
#include "setdevicenamereq.h"

#include "jsonwriter.h"

Json::Value& SetDeviceNameReq::to_json(Json::Value& value)
{
    value["deviceName"] = deviceName;
    return value;
}

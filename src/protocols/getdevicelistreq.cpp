/*
 * Adds no keys, so a fresh Json::Value passed in stays null.
 */
#include "getdevicelistreq.h"

#include "jsonwriter.h"

Json::Value& GetDeviceListReq::to_json(Json::Value& value)
{
    return value;
}

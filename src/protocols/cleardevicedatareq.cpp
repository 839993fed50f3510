/*
 * Writes the operate code as a string into the request JSON.
 */
#include "cleardevicedatareq.h"

#include "jsonwriter.h"

Json::Value& ClearDeviceDataReq::to_json(Json::Value& value)
{
    value["operateCode"] = operateCode;
    return value;
}

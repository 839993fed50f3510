/*
 * Writes changer and operateCode as JSON strings for the change of owner.
 */
#include "changedeviceownerreq.h"

#include "jsonwriter.h"

Json::Value& ChangeDeviceOwnerReq::to_json(Json::Value& value)
{
    value["changer"] = changer;
    value["operateCode"] = operateCode;
    return value;
}

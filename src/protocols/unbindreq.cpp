/*
 * Sends the access id to remove together with an operateCode.
 */
#include "unbindreq.h"

#include "jsonwriter.h"

Json::Value& UnBindReq::to_json(Json::Value& value)
{
    value["delAccessId"] = delAccessId;
    value["operateCode"] = operateCode;
    return value;
}

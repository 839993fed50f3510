/*
 * Writes the decision with both ids; isAllow is false, a refusal, unless set.
 */
#include "confirmbindreq.h"

#include "jsonwriter.h"

Json::Value& ConfirmBindReq::to_json(Json::Value& value)
{
    value["otherAccessId"] = otherAccessId;
    value["deviceId"] = deviceId;
    value["isAllow"] = isAllow;
    return value;
}

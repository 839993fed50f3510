/*
 * Sends one flag for the user's data, written even when false.
 */
#include "useractiviexitreq.h"

#include "jsonwriter.h"

Json::Value& UserActiviExitReq::to_json(Json::Value& value)
{
    value["isDelData"] = isDelData;
    return value;
}

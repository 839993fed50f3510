/*
 * Writes the operate code into the request as the caller set it.
 */
#include "createoperatecodereq.h"

#include "jsonwriter.h"

Json::Value& CreateOperateCodeReq::to_json(Json::Value& value)
{
    value["operateCode"] = operateCode;
    return value;
}

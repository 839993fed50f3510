/*
 * Writes the old and the new operate code into the request JSON.
 */
#include "changeoperatecodereq.h"

#include "jsonwriter.h"

Json::Value& ChangeOperateCodeReq::to_json(Json::Value& value)
{
    value["oldOperateCode"] = oldOperateCode;
    value["newOperateCode"] = newOperateCode;
    return value;
}

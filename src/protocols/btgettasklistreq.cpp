/*
 * Writes the list type and adds page number and size only for type 2.
 */
#include "btgettasklistreq.h"

Json::Value& BTGetTaskListReq::to_json(Json::Value& value)
{
    value["vType"] = vType;
    if (vType == 2) {
        value["pageNo"] = pageNo;
        value["pageSize"] = pageSize;
    }
    return value;
}

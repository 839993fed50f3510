/*
 * Writes the task's downId, passed through JsonWriter::text, into the request JSON.
 */
#include "btgettaskorderinforeq.h"

#include "jsonwriter.h"

Json::Value& BTGetTaskOrderInfoReq::to_json(Json::Value& value)
{
    value["downId"] = JsonWriter::text(downId);
    return value;
}

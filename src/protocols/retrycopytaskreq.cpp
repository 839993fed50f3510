/*
 * Writes the ids of the copy operations to retry as JSON.
 */
#include "retrycopytaskreq.h"

#include "jsonwriter.h"

Json::Value& RetryCopyTaskReq::to_json(Json::Value& value)
{
    value["curOperIds"] = JsonWriter::list(curOperIds);
    return value;
}

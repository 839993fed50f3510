/*
 * Writes operationType, 0 unless the caller sets it, into the request JSON.
 */
#include "cleancopyfilelistsreq.h"

Json::Value& CleanCopyFileListsReq::to_json(Json::Value& value)
{
    value["operationType"] = operationType;
    return value;
}

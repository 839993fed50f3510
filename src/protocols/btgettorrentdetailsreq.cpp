/*
 * Puts the downId of the wanted task into the request JSON as text.
 */
#include "btgettorrentdetailsreq.h"

#include "jsonwriter.h"

Json::Value& BTGetTorrentDetailsReq::to_json(Json::Value& value)
{
    value["downId"] = JsonWriter::text(downId);
    return value;
}

/*
 * Writes the chosen task ids into the request as one list.
 */
#include "deletecopyfaillistsreq.h"

#include "jsonwriter.h"

Json::Value& DeleteCopyFailListsReq::to_json(Json::Value& value)
{
    value["curOperIds"] = JsonWriter::list(curOperIds);
    return value;
}

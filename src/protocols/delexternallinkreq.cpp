/*
 * Keeps the link ids it is given and writes them as one list, so a request can cover several
 * links.
 */
#include "delexternallinkreq.h"

#include "jsonwriter.h"

DelExternalLinkReq::DelExternalLinkReq(const QList<qint64>& exterLinkIds)
    : exterLinkIds(exterLinkIds)
{
}

Json::Value& DelExternalLinkReq::to_json(Json::Value& value)
{
    value["exterLinkIds"] = JsonWriter::list(exterLinkIds);
    return value;
}

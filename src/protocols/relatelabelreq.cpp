/*
 * Writes two separate id lists, files and labels, into one JSON body and gives the request an
 * empty log form.
 */
#include "relatelabelreq.h"

#include "jsonwriter.h"

#include <ostream>

RelateLabelReq::RelateLabelReq(const QList<qint64>& labelIds, const QList<qint64>& fileIds)
    : labelIds(labelIds)
    , fileIds(fileIds)
{
}

Json::Value& RelateLabelReq::to_json(Json::Value& value)
{
    value["fileIds"] = JsonWriter::list(fileIds);
    value["labelIds"] = JsonWriter::list(labelIds);
    return value;
}

std::ostream& operator<<(std::ostream& out, const RelateLabelReq&)
{
    return out;
}

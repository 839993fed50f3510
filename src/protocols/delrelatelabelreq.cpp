/*
 * Writes one label id and the list of files to detach from it; streaming the request leaves the
 * output unchanged.
 */
#include "delrelatelabelreq.h"

#include "jsonwriter.h"

#include <ostream>

DelRelateLabelReq::DelRelateLabelReq(qint64 labelId, const QList<qint64>& fileIds)
    : labelId(labelId)
    , fileIds(fileIds)
{
}

Json::Value& DelRelateLabelReq::to_json(Json::Value& value)
{
    value["fileIds"] = JsonWriter::list(fileIds);
    value["labelId"] = JsonWriter::int64(labelId);
    return value;
}

std::ostream& operator<<(std::ostream& out, const DelRelateLabelReq&)
{
    return out;
}

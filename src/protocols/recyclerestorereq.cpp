/*
 * Carries the file ids of a restore from a row selection or JSON into the request and out to JSON.
 */
#include "recyclerestorereq.h"

#include "jsonreader.h"
#include "jsonwriter.h"

#include <ostream>

// The row keys only set the order: {3: 12, 1: 40} gives 40, 12, and an empty selection gives an
// empty list.
RecycleRestoreReq::RecycleRestoreReq(const QMap<int, qint64>& selection)
{
    // Row order of the selection.
    fileIds = selection.values();
}

bool RecycleRestoreReq::from_json(const Json::Value& value)
{
    JsonReader in(value);
    in.readList("fileIds", fileIds);
    return in.ok();
}

Json::Value& RecycleRestoreReq::to_json(Json::Value& value)
{
    value["fileIds"] = JsonWriter::list(fileIds);
    return value;
}

std::ostream& operator<<(std::ostream& out, const RecycleRestoreReq&)
{
    return out;
}

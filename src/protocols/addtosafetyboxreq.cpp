/*
 * Carries the ids of the selected files to and from the JSON array "fileIds".
 */
#include "addtosafetyboxreq.h"

#include "jsonreader.h"
#include "jsonwriter.h"

#include <ostream>

// QMap::values() goes by ascending key, so {5: 90, 2: 70} gives fileIds [70, 90].
AddToSafetyBoxReq::AddToSafetyBoxReq(const QMap<int, qint64>& selection)
{
    // Row order of the selection.
    fileIds = selection.values();
}

bool AddToSafetyBoxReq::from_json(const Json::Value& value)
{
    JsonReader in(value);
    in.readList("fileIds", fileIds);
    return in.ok();
}

Json::Value& AddToSafetyBoxReq::to_json(Json::Value& value)
{
    value["fileIds"] = JsonWriter::list(fileIds);
    return value;
}

std::ostream& operator<<(std::ostream& out, const AddToSafetyBoxReq&)
{
    return out;
}

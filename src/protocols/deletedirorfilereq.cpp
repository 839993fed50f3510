/*
 * Carries file ids and a force flag to and from JSON.
 */
#include "deletedirorfilereq.h"

#include "jsonreader.h"
#include "jsonwriter.h"

// values() drops the rows and follows ascending keys: {5: 70, 2: 40} gives 40, 70. An id found
// under two rows is kept twice.
DeleteDirOrFileReq::DeleteDirOrFileReq(const QMap<int, qint64>& selection, bool isForce_)
    : fileIds(selection.values())
    , isForce(isForce_)
{
}

bool DeleteDirOrFileReq::from_json(const Json::Value& value)
{
    JsonReader in(value);
    in.readList("fileIds", fileIds);
    in.read("isForce", isForce);
    return in.ok();
}

Json::Value& DeleteDirOrFileReq::to_json(Json::Value& value)
{
    value["fileIds"] = JsonWriter::list(fileIds);
    value["isForce"] = isForce;
    return value;
}

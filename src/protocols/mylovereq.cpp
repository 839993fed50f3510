/*
 * Carries a favourites change between its fields and JSON; one flag applies to the whole list of
 * files.
 */
#include "mylovereq.h"

#include "jsonreader.h"
#include "jsonwriter.h"

#include <ostream>

// QMap::values() goes by ascending key, so {5: 70, 2: 90} gives fileIds 90, 70; the keys
// themselves are dropped.
MyLoveReq::MyLoveReq(const QMap<int, qint64>& selection, bool isCollect)
    : isCollect(isCollect)
{
    // Row order of the selection.
    fileIds = selection.values();
}

bool MyLoveReq::from_json(const Json::Value& value)
{
    JsonReader in(value);
    in.readList("fileIds", fileIds);
    in.read("isCollect", isCollect);
    return in.ok();
}

Json::Value& MyLoveReq::to_json(Json::Value& value)
{
    value["fileIds"] = JsonWriter::list(fileIds);
    value["isCollect"] = isCollect;
    return value;
}

std::ostream& operator<<(std::ostream& out, const MyLoveReq&)
{
    return out;
}

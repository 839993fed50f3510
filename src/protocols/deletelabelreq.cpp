/*
 * Carries a list of label ids to and from JSON; the list can be built from a numbered map.
 */
#include "deletelabelreq.h"

#include "jsonreader.h"
#include "jsonwriter.h"

#include <ostream>

// With {2: 31, 1: 30} the list becomes 30, 31, and the numbers used as keys are dropped.
DeleteLabelReq::DeleteLabelReq(const QMap<int, qint64>& labels)
{
    // The caller numbers its labels; they go out in that order.
    labelIds = labels.values();
}

bool DeleteLabelReq::from_json(const Json::Value& value)
{
    JsonReader in(value);
    in.readList("labelIds", labelIds);
    return in.ok();
}

Json::Value& DeleteLabelReq::to_json(Json::Value& value)
{
    value["labelIds"] = JsonWriter::list(labelIds);
    return value;
}

std::ostream& operator<<(std::ostream& out, const DeleteLabelReq&)
{
    return out;
}

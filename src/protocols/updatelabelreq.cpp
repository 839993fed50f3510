/*
 * Carries a label's id, name and picture id to and from JSON, under the same three keys in both
 * directions. The stream operator adds no text.
 */
#include "updatelabelreq.h"

#include "jsonreader.h"
#include "jsonwriter.h"

#include <ostream>

UpdateLabelReq::UpdateLabelReq(qint64 labelId, qint64 photoId, const QString& newName)
    : labelId(labelId)
    , newName(newName)
    , photoId(photoId)
{
}

bool UpdateLabelReq::from_json(const Json::Value& value)
{
    JsonReader in(value);
    in.read("labelId", labelId);
    in.read("newName", newName);
    in.read("photoId", photoId);
    // One check covers all three reads: false does not tell which of them failed.
    return in.ok();
}

Json::Value& UpdateLabelReq::to_json(Json::Value& value)
{
    value["labelId"] = JsonWriter::int64(labelId);
    value["newName"] = JsonWriter::text(newName);
    value["photoId"] = JsonWriter::int64(photoId);
    return value;
}

std::ostream& operator<<(std::ostream& out, const UpdateLabelReq&)
{
    return out;
}

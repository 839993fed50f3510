/*
 * Carries a label name and a photo id to and from JSON under the same two keys.
 */
#include "createlabelreq.h"

#include "jsonreader.h"
#include "jsonwriter.h"

#include <ostream>

CreateLabelReq::CreateLabelReq(const QString& name, qint64 photoId)
    : name(name)
    , photoId(photoId)
{
}

bool CreateLabelReq::from_json(const Json::Value& value)
{
    JsonReader in(value);
    in.read("name", name);
    in.read("photoId", photoId);
    return in.ok();
}

// photoId is written even when it is still 0, so its key is present in each request.
Json::Value& CreateLabelReq::to_json(Json::Value& value)
{
    value["name"] = JsonWriter::text(name);
    value["photoId"] = JsonWriter::int64(photoId);
    return value;
}

std::ostream& operator<<(std::ostream& out, const CreateLabelReq&)
{
    return out;
}

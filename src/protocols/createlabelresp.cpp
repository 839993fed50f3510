/*
 * Reads the new label's id from the answer and supplies a stream operator that prints nothing.
 */
#include "createlabelresp.h"

#include "jsonreader.h"

#include <ostream>

bool CreateLabelResp::from_json(const Json::Value& value)
{
    JsonReader in(value);
    in.read("labelId", labelId);
    return in.ok();
}

std::ostream& operator<<(std::ostream& out, const CreateLabelResp&)
{
    return out;
}

/*
 * Reads the label names from the reply and gives it an empty log form.
 */
#include "relatelabelresp.h"

#include "jsonreader.h"

#include <ostream>

bool RelateLabelResp::from_json(const Json::Value& value)
{
    JsonReader in(value);
    in.readList("labelName", labelName);
    return in.ok();
}

std::ostream& operator<<(std::ostream& out, const RelateLabelResp&)
{
    return out;
}

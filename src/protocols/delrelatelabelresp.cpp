/*
 * Reads the label's name from the answer and gives the type a stream operator without output.
 */
#include "delrelatelabelresp.h"

#include "jsonreader.h"

#include <ostream>

bool DelRelateLabelResp::from_json(const Json::Value& value)
{
    JsonReader in(value);
    in.read("labelName", labelName);
    return in.ok();
}

std::ostream& operator<<(std::ostream& out, const DelRelateLabelResp&)
{
    return out;
}

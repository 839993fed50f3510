/*
 * Reads the single flag hasSafetyBoxCode and returns the reader's verdict on the parse.
 */
#include "checksafetyboxresp.h"

#include "jsonreader.h"

#include <ostream>

bool CheckSafetyBoxResp::from_json(const Json::Value& value)
{
    JsonReader in(value);
    in.read("hasSafetyBoxCode", hasSafetyBoxCode);
    return in.ok();
}

std::ostream& operator<<(std::ostream& out, const CheckSafetyBoxResp&)
{
    return out;
}

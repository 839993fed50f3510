#include "getlatestresp.h"

#include "jsonreader.h"

bool GetLatestResp::from_json(const Json::Value& value)
{
    JsonReader in(value);
    in.read("update_url", update_url);
    in.read("version_name", version_name);
    // Sent as text or as a number; the leading integer of its text counts. A text
    // that does not start with a number reads as 0, never newer than the client.
    const std::string code = in.toText("version_code");
    if (!code.empty())
        version_code = JsonReader::leadingInt(code);
    in.read("descriptions", descriptions);
    in.read("is_force", is_force);
    return in.ok();
}

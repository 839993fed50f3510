/*
 * Reads four independent flags from the reply; none is derived from another here.
 */
#include "getexternaldeviceresp.h"

#include "jsonreader.h"

bool GetExternalDeviceResp::from_json(const Json::Value& value)
{
    JsonReader in(value);
    in.read("UStatus", UStatus);
    in.read("SDStatus", SDStatus);
    in.read("TMStatus", TMStatus);
    in.read("exteralDevice", exteralDevice);
    return in.ok();
}

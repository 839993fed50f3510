/*
 * Fills the five strings that open a shared device from one flat JSON object and returns the
 * reader's overall verdict.
 */
#include "devicesharegettokenresp.h"

#include "jsonreader.h"

bool DeviceShareGetTokenResp::from_json(const Json::Value& value)
{
    JsonReader in(value);
    in.read("deviceId", deviceId);
    in.read("deviceToken", deviceToken);
    in.read("userId", userId);
    in.read("dcsCookie", dcsCookie);
    in.read("shareId", shareId);
    return in.ok();
}

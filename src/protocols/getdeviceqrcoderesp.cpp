/*
 * Reads the user name and QR code text from a flat object.
 */
#include "getdeviceqrcoderesp.h"

#include "jsonreader.h"

bool GetDeviceQrcodeResp::from_json(const Json::Value& value)
{
    JsonReader in(value);
    in.read("userName", userName);
    in.read("qrcodeUrl", qrcodeUrl);
    return in.ok();
}

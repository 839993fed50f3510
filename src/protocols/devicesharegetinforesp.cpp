/*
 * Reads a share link's record into flat fields; the keys equal the member names, underscores
 * included.
 */
#include "devicesharegetinforesp.h"

#include "jsonreader.h"

bool DeviceShareGetInfoResp::from_json(const Json::Value& value)
{
    JsonReader in(value);
    in.read("modify_date", modify_date);
    in.read("create_date", create_date);
    // A key of its own beside create_date: that one is read as text, this one as a 64-bit number.
    in.read("createdDate", createdDate);
    in.read("reportCount", reportCount);
    in.read("shareId", shareId);
    in.read("deviceId", deviceId);
    in.read("deviceName", deviceName);
    in.read("title", title);
    in.read("userId", userId);
    in.read("userNickname", userNickname);
    in.read("extractedCode", extractedCode);
    return in.ok();
}

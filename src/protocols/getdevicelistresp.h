/*
 * Declares the device list reply and its two private reading steps.
 */
#pragma once

#include "apibase.h"
#include "types/deviceinfo.h"

#include <QtCore/QList>

// Enough for the reference parameters below, so users of this header need not include
// jsonreader.h.
class JsonReader;

// The account's devices with their addresses and ports.
class GetDeviceListResp : public APIBase {
public:
    bool from_json(const Json::Value& value) override;

    QList<DeviceInfo> list;

private:
    static void readDevice(JsonReader& in, DeviceInfo& d);
    static void readPorts(JsonReader& in, DeviceInfo& d);
};

Q_DECLARE_METATYPE(GetDeviceListResp)

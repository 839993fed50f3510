#pragma once

#include "apibase.h"
#include "deviceinfo2.h"

// The device's detail with its disks.
class DeviceInfo2Resp : public APIBase {
public:
    bool from_json(const Json::Value& value) override;

    DeviceInfo2 info;
};

Q_DECLARE_METATYPE(DeviceInfo2Resp)

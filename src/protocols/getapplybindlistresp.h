#pragma once

#include "apibase.h"
#include "deviceuserinfo.h"

#include <QtCore/QList>

// Other users' requests to bind the device.
class GetApplyBindListResp : public APIBase {
public:
    bool from_json(const Json::Value& value) override;

    QList<DeviceUserInfo> list;
};

Q_DECLARE_METATYPE(GetApplyBindListResp)

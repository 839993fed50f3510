#pragma once

#include "apibase.h"

#include <QtCore/QString>

// What opens the device behind a share link. Holds secrets: never log it.
class DeviceShareGetTokenResp : public APIBase {
public:
    bool from_json(const Json::Value& value) override;

    QString deviceId;
    QString deviceToken;
    QString userId;
    QString dcsCookie;
    QString shareId;
};

Q_DECLARE_METATYPE(DeviceShareGetTokenResp)

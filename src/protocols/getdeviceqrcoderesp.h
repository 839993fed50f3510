#pragma once

#include "apibase.h"

#include <QtCore/QString>

// The device's QR code text, which the device page draws.
class GetDeviceQrcodeResp : public APIBase {
public:
    bool from_json(const Json::Value& value) override;

    QString userName;
    QString qrcodeUrl;
};

Q_DECLARE_METATYPE(GetDeviceQrcodeResp)

#pragma once

#include "apibase.h"

#include <QtCore/QString>

// Asks the cloud for the token that opens the device behind a share link.
class DeviceShareGetTokenReq : public APIBase {
public:
    DeviceShareGetTokenReq() = default;
    DeviceShareGetTokenReq(const QString& shareId, const QString& extractedCode);

    Json::Value& to_json(Json::Value& value) override;

    QString shareId;
    QString extractedCode;
};

#pragma once

#include "apibase.h"

#include <QtCore/QString>

// Asks the cloud what it knows about a share link.
class DeviceShareGetInfoReq : public APIBase {
public:
    DeviceShareGetInfoReq() = default;
    explicit DeviceShareGetInfoReq(const QString& shareId);

    Json::Value& to_json(Json::Value& value) override;

    QString shareId;
};

/*
 * Declares a write-only request body: to_json turns the four fields into keys of the same names.
 */
#pragma once

#include "apibase.h"

#include <QtCore/QString>

// Reports a share link to the cloud.
class DeviceShareReportReq : public APIBase {
public:
    DeviceShareReportReq() = default;
    DeviceShareReportReq(const QString& shareId, const QString& phone, int type, const QString& reason);

    Json::Value& to_json(Json::Value& value) override;

    QString shareId;
    QString phone;
    // Stays 0 in a default-built request until the caller sets it.
    int type = 0;
    QString reason;
};

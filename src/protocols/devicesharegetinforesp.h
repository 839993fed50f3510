/*
 * Declares the cloud's answer about a share link as flat public fields.
 */
#pragma once

#include "apibase.h"

#include <QtCore/QString>
#include <QtCore/QtGlobal>

// What the cloud knows about a share link.
class DeviceShareGetInfoResp : public APIBase {
public:
    bool from_json(const Json::Value& value) override;

    QString modify_date;
    QString create_date;
    qint64 createdDate = 0;
    int reportCount = 0;
    QString shareId;
    QString deviceId;
    QString deviceName;
    QString title;
    QString userId;
    QString userNickname;
    // A flag, not the text that DeviceShareGetTokenReq sends under the same name. It starts true,
    // while the numbers start at 0.
    bool extractedCode = true;
};

Q_DECLARE_METATYPE(DeviceShareGetInfoResp)

/*
 * Holds the users read from a reply and makes the type usable in a QVariant.
 */
#pragma once

#include "apibase.h"
#include "deviceuserinfo.h"

#include <QtCore/QList>

// The users of a device.
class GetV2UserListResp : public APIBase {
public:
    bool from_json(const Json::Value& value) override;

    QList<DeviceUserInfo> list;
};

Q_DECLARE_METATYPE(GetV2UserListResp)

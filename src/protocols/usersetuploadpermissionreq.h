/*
 * Holds one user's permission and capacity limit, which travel together: a caller who sets only
 * one sends the other as 0.
 */
#pragma once

#include <netsdk/req_proto.h>

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QtGlobal>
#include <string>

// Sets a user's upload permission and quota.
class UserSetUploadPermissionReq : public sdk::cores::protocol::req_proto {
public:
    Json::Value& to_json(Json::Value& value) override;

    QString accessId;
    int uploadPermission = 0;
    qint64 limitCapacity = 0;
};

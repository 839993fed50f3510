/*
 * Pairs a group id with its new name; gId stays 0 until the caller sets it.
 */
#pragma once

#include <netsdk/req_proto.h>

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QtGlobal>
#include <string>

// Renames a user group.
class UpdateGroupNameReq : public sdk::cores::protocol::req_proto {
public:
    Json::Value& to_json(Json::Value& value) override;

    qint64 gId = 0;
    std::string gName;
};

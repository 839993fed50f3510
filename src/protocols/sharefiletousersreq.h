/*
 * Carries the files, the users and a type number that to_json copies into the body.
 */
#pragma once

#include <netsdk/req_proto.h>

#include <QtCore/QList>
#include <QtCore/QStringList>
#include <QtCore/QtGlobal>

// Shares files with chosen users.
class ShareFileToUsersReq : public sdk::cores::protocol::req_proto {
public:
    Json::Value& to_json(Json::Value& value) override;

    QList<qint64> fileIds;
    QStringList accessIds;
    // Sent as 2 unless the caller sets another value.
    int fileType = 2;
};

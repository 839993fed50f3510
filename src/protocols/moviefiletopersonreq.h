#pragma once

#include <netsdk/req_proto.h>

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

// Copies entries of a group into the user's own folder targetId on disk diskSerial.
class MovieFileToPersonReq : public sdk::cores::protocol::req_proto {
public:
    Json::Value& to_json(Json::Value& value) override;

    QList<qint64> movieFileIds;
    int groupId = 0;
    qint64 targetId = 0;
    QString diskSerial;
};

#pragma once

#include <netsdk/req_proto.h>

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

// Copies entries of group groupId into folder targetId of group targetGroupId.
class PubCopyFileToPubReq : public sdk::cores::protocol::req_proto {
public:
    Json::Value& to_json(Json::Value& value) override;

    QList<qint64> movieFileIds;
    int groupId = 0;
    qint64 targetId = 0;
    QString diskSerial;
    qint64 targetGroupId = 0;
};

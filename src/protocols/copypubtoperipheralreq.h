#pragma once

#include <netsdk/req_proto.h>

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

// Copies entries of a group to a path on external storage (isSamba true for a Samba share).
class CopyPubToPeripheralReq : public sdk::cores::protocol::req_proto {
public:
    Json::Value& to_json(Json::Value& value) override;

    QList<qint64> ids;
    int groupId = 0;
    bool isSamba = false;
    QString diskSerial;
    QString path;
};

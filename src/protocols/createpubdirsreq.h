#pragma once

#include <netsdk/req_proto.h>

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QtGlobal>

// Creates a chain of folders in a public group's space.
class CreatePubDirsReq : public sdk::cores::protocol::req_proto {
public:
    Json::Value& to_json(Json::Value& value) override;

    qint64 groupId = 0;
    qint64 parentId = 0;
    QString diskSerial;
    QStringList folderNames;
};

#pragma once

#include <netsdk/req_proto.h>

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QtGlobal>

// Copies entries of a USB disk, SD card (isSamba false) or Samba share into a group folder.
class CopyPeripheralToPubReq : public sdk::cores::protocol::req_proto {
public:
    Json::Value& to_json(Json::Value& value) override;

    int groupId = 0;
    qint64 saveDirId = 0;
    QStringList fileNames;
    QString diskSerial;
    bool isSamba = false;
};

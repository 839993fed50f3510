#pragma once

#include <netsdk/req_proto.h>

#include <QtCore/QtGlobal>
#include <string>

// Creates one folder in a public group's space.
class CreatePubDirReq : public sdk::cores::protocol::req_proto {
public:
    Json::Value& to_json(Json::Value& value) override;

    qint64 groupId = 0;
    qint64 parentId = 0;
    std::string dirName;
    std::string diskSerial;
    bool backNewName = false;
};

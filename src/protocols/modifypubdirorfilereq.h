#pragma once

#include <netsdk/req_proto.h>

#include <QtCore/QtGlobal>
#include <string>

// Renames an entry of a group.
class ModifyPubDirOrFileReq : public sdk::cores::protocol::req_proto {
public:
    Json::Value& to_json(Json::Value& value) override;

    qint64 groupId = 0;
    qint64 fileId = 0;
    std::string newFileName;
};

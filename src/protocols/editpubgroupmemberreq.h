#pragma once

#include <netsdk/req_proto.h>

#include <QtCore/QStringList>

// Gives members a right in a group (1 editor, 2 browse only).
class EditPubGroupMemberReq : public sdk::cores::protocol::req_proto {
public:
    Json::Value& to_json(Json::Value& value) override;

    int gId = 0;
    int memberAuth = 0;
    QStringList accessIds;
};

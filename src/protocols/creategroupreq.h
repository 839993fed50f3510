#pragma once

#include <netsdk/req_proto.h>

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QtGlobal>
#include <string>

// Creates a user group with its first members.
class CreateGroupReq : public sdk::cores::protocol::req_proto {
public:
    Json::Value& to_json(Json::Value& value) override;

    std::string name;
    QStringList members;
};

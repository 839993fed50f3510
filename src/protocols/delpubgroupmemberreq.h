/*
 * Declares a request that names one group by number and its leaving members by text id.
 */
#pragma once

#include <netsdk/req_proto.h>

#include <QtCore/QStringList>

// Removes members from a group.
class DelPubGroupMemberReq : public sdk::cores::protocol::req_proto {
public:
    Json::Value& to_json(Json::Value& value) override;

    int gId = 0;
    QStringList accessIds;
};

/*
 * Declares a request that can delete several groups, each named by an int id.
 */
#pragma once

#include <netsdk/req_proto.h>

#include <QtCore/QList>

// Deletes public groups.
class DelPubGroupReq : public sdk::cores::protocol::req_proto {
public:
    Json::Value& to_json(Json::Value& value) override;

    QList<int> gIds;
};

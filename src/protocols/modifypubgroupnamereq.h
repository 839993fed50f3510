/*
 * Declares a request body that pairs a group's id with its new name.
 */
#pragma once

#include <netsdk/req_proto.h>

#include <string>

// Renames a public group.
class ModifyPubGroupNameReq : public sdk::cores::protocol::req_proto {
public:
    Json::Value& to_json(Json::Value& value) override;

    std::string gName;
    int gId = 0;
};

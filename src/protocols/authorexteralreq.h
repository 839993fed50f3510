#pragma once

#include <netsdk/req_proto.h>

#include <string>

// Grants or withdraws a user's access to external storage.
class AuthorExteralReq : public sdk::cores::protocol::req_proto {
public:
    Json::Value& to_json(Json::Value& value) override;

    std::string userId;
    int type = 0;
};

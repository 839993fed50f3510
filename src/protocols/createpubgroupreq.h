#pragma once

#include <netsdk/req_proto.h>

#include <string>

// Creates a public group on a disk.
class CreatePubGroupReq : public sdk::cores::protocol::req_proto {
public:
    Json::Value& to_json(Json::Value& value) override;

    std::string name;
    std::string diskSerial;
};

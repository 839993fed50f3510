#pragma once

#include <netsdk/req_proto.h>

#include <string>

// Asks for a task's torrent details.
class BTGetTorrentDetailsReq : public sdk::cores::protocol::req_proto {
public:
    Json::Value& to_json(Json::Value& value) override;

    std::string downId;
};

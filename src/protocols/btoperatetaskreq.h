#pragma once

#include <netsdk/req_proto.h>

#include <string>

// Pauses (1), starts (2) or deletes (3) one task (vType 1) or all tasks (vType 2).
class BTOperateTaskReq : public sdk::cores::protocol::req_proto {
public:
    Json::Value& to_json(Json::Value& value) override;

    int operate = 0;
    int vType = 0;
    std::string downId;
    bool isDeleteFile = false;
};

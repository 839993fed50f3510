#pragma once

#include <netsdk/req_proto.h>

// Clears the pending copy tasks.
class CleanCopyFileListsReq : public sdk::cores::protocol::req_proto {
public:
    Json::Value& to_json(Json::Value& value) override;

    int operationType = 0;
};

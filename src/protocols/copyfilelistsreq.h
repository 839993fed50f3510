#pragma once

#include <netsdk/req_proto.h>

// Asks for the pending copy tasks.
class CopyFileListsReq : public sdk::cores::protocol::req_proto {
public:
    Json::Value& to_json(Json::Value& value) override;

    int pageNo = 1;
    int pageSize = 1;
};

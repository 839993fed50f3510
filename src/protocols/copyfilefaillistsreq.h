#pragma once

#include <netsdk/req_proto.h>

// One page of the failed copy tasks.
class CopyFileFailListsReq : public sdk::cores::protocol::req_proto {
public:
    Json::Value& to_json(Json::Value& value) override;

    int pageNo = 0;
    int pageSize = 0;
};

#pragma once

#include <netsdk/req_proto.h>

// Lists the running tasks (vType 1) or one page of the finished ones (vType 2).
class BTGetTaskListReq : public sdk::cores::protocol::req_proto {
public:
    Json::Value& to_json(Json::Value& value) override;

    int vType = 0;
    int pageNo = 0;
    int pageSize = 0;
};

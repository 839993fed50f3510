#pragma once

#include <netsdk/req_proto.h>

#include <string>

// Lists one page of the device's user groups.
class GetGroupListReq : public sdk::cores::protocol::req_proto {
public:
    Json::Value& to_json(Json::Value& value) override;

    int pageNo = 1;
};

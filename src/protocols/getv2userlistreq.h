#pragma once

#include <netsdk/req_proto.h>

#include <string>

// Lists the users of the device.
class GetV2UserListReq : public sdk::cores::protocol::req_proto {
public:
    Json::Value& to_json(Json::Value& value) override;

    int userType = 1;
};

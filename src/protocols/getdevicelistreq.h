#pragma once

#include <netsdk/req_proto.h>

#include <string>

// The account's device list; the body is an untouched value.
class GetDeviceListReq : public sdk::cores::protocol::req_proto {
public:
    Json::Value& to_json(Json::Value& value) override;
};

/*
 * Holds the operate code that goes along when the device is cleared.
 */
#pragma once

#include <netsdk/req_proto.h>

#include <string>

// Clears the device.
class ClearDeviceDataReq : public sdk::cores::protocol::req_proto {
public:
    Json::Value& to_json(Json::Value& value) override;

    std::string operateCode;
};

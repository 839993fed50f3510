/*
 * Holds the fields of a binding login, four set by the constructor and three with preset values.
 */
#pragma once

#include <netsdk/req_proto.h>

#include <string>

// Login that binds this client with the code the service sent.
class BindDeviceLgoinReq : public sdk::cores::protocol::req_proto {
public:
    BindDeviceLgoinReq() = default;
    BindDeviceLgoinReq(int vType, const std::string& value, const std::string& authCode, const std::string& deviceKey);

    bool from_json(const Json::Value& value) override;
    Json::Value& to_json(Json::Value& value) override;

    int vType = 0;
    std::string value;
    std::string authCode;
    // Stays "PC", as osType and deviceType stay 3, until a caller or from_json changes it.
    std::string deviceName = "PC";
    std::string deviceKey;
    int osType = 3;
    int deviceType = 3;
};

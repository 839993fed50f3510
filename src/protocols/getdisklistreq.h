#pragma once

#include "apibase.h"

// Lists the device's internal disks.
class GetDiskListReq : public APIBase {
public:
    bool from_json(const Json::Value& value) override;
    Json::Value& to_json(Json::Value& value) override;

    int requestType = 1;
};

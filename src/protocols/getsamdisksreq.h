#pragma once

#include "apibase.h"

// Lists the Samba shares the device knows; the body is an empty object.
class GetSamDisksReq : public APIBase {
public:
    bool from_json(const Json::Value& value) override;
    Json::Value& to_json(Json::Value& value) override;
};

#pragma once

#include "apibase.h"

#include <string>

// Lists the roots of outside storage attached to the device.
class GetOutsideDirReq : public APIBase {
public:
    bool from_json(const Json::Value& value) override;
    Json::Value& to_json(Json::Value& value) override;

    std::string pathName;
};

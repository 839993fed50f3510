#pragma once

#include "apibase.h"

#include <string>

// Path of the last folder of a chain created on outside storage.
class CreateExternalDirsResp : public APIBase {
public:
    CreateExternalDirsResp() = default;
    CreateExternalDirsResp(int code, const std::string& message);

    bool from_json(const Json::Value& value) override;

    std::string path;
};

Q_DECLARE_METATYPE(CreateExternalDirsResp)

#pragma once

#include "apibase.h"

#include <QtCore/QtGlobal>
#include <string>

// Renames a file; the new name travels under "newFileName".
class ModifyFileReq : public APIBase {
public:
    static constexpr const char* f_newName = "newFileName";

    ModifyFileReq() = default;
    ModifyFileReq(qint64 fileId, const std::string& newName, bool isSafeBox);

    // Reads nothing.
    bool from_json(const Json::Value& value) override;
    Json::Value& to_json(Json::Value& value) override;

    qint64 fileId = 0;
    std::string newName;
    bool isSafeBox = false;
};

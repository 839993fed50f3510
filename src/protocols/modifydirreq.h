#pragma once

#include "apibase.h"

#include <QtCore/QtGlobal>
#include <string>

// Renames a folder. The safe-box flag is kept but the device does not take it.
class ModifyDirReq : public APIBase {
public:
    ModifyDirReq() = default;
    ModifyDirReq(qint64 fileId, const std::string& newName, bool isSafeBox);

    bool from_json(const Json::Value& value) override;
    Json::Value& to_json(Json::Value& value) override;

    qint64 fileId = 0;
    std::string newName;
    bool isSafeBox = false;
};

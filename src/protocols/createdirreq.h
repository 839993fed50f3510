#pragma once

#include "apibase.h"

#include <QtCore/QtGlobal>
#include <string>

// Creates one folder in a disk folder or the safe box. With backNewName set, the
// device answers a refused name with a proposed one.
class CreateDirReq : public APIBase {
public:
    CreateDirReq() = default;
    CreateDirReq(const std::string& diskSerial, qint64 parentId, const std::string& dirName, bool isSafeBox);

    bool from_json(const Json::Value& value) override;
    Json::Value& to_json(Json::Value& value) override;

    std::string diskSerial;
    qint64 parentId = 0;
    std::string dirName;
    bool isSafeBox = false;
    bool backNewName = false;
};

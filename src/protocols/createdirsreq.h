#pragma once

#include "apibase.h"

#include <QtCore/QStringList>
#include <QtCore/QtGlobal>
#include <string>

// Creates a chain of folders for a folder upload. The safe-box flag is kept but
// the device does not take it.
class CreateDirsReq : public APIBase {
public:
    CreateDirsReq() = default;
    CreateDirsReq(const std::string& diskSerial, qint64 parentId, bool isSafeBox, const QStringList& folderNames);

    bool from_json(const Json::Value& value) override;
    Json::Value& to_json(Json::Value& value) override;

    std::string diskSerial;
    qint64 parentId = 0;
    bool isSafeBox = false;
    QStringList folderNames;
};

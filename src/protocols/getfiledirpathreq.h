#pragma once

#include "apibase.h"

#include <QtCore/QtGlobal>
#include <string>

// Lists the sub-folders of one folder for the destination-folder tree.
class GetFileDirPathReq : public APIBase {
public:
    bool from_json(const Json::Value& value) override;
    Json::Value& to_json(Json::Value& value) override;

    std::string diskSerial;
    qint64 fileId = 0;
    bool isSafeBox = false;
    bool samba = false;
};

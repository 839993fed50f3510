#pragma once

#include "apibase.h"

#include <QtCore/QtGlobal>
#include <string>

// One page of a folder. A page number of 1 or more is sent as "pageNo", otherwise
// the offset is sent as "offset"; never both.
class GetDirPathReq : public APIBase {
public:
    GetDirPathReq() = default;
    GetDirPathReq(const std::string& diskSerial, qint64 fileId, qint64 pageNo, qint64 offset, qint64 pageSize,
                  bool isSort, int condition, bool isSafetyBox);

    bool from_json(const Json::Value& value) override;
    Json::Value& to_json(Json::Value& value) override;

    std::string diskSerial;
    qint64 fileId = 0;
    qint64 pageNo = 0;
    qint64 offset = 0;
    qint64 pageSize = 0;
    bool isSort = false;
    int condition = 0;
    bool isSafetyBox = false;
    bool samba = false;
};

#pragma once

#include "apibase.h"

#include <QtCore/QtGlobal>
#include <string>

// Search under a folder, in the safe box, the favourites or the documents.
class SearchDirPathReq : public APIBase {
public:
    SearchDirPathReq() = default;
    SearchDirPathReq(const std::string& diskSerial, const std::string& keyValue, bool isSafetyBox);
    SearchDirPathReq(const std::string& diskSerial, qint64 dirId, const std::string& keyValue, bool isSafetyBox);

    bool from_json(const Json::Value& value) override;
    Json::Value& to_json(Json::Value& value) override;

    std::string diskSerial;
    qint64 dirId = 0;
    bool isSafetyBox = false;
    std::string keyValue; // the search words
    int type = 1;
    qint64 pageNo = 1;
    qint64 pageSize = 40;
};

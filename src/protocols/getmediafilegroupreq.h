#pragma once

#include "apibase.h"

#include <QtCore/QtGlobal>
#include <string>

// Entries of one media class in date order; paged like a folder.
class GetMediaFileGroupReq : public APIBase {
public:
    GetMediaFileGroupReq() = default;
    GetMediaFileGroupReq(const std::string& className, qint64 pageNo, qint64 offset, qint64 pageSize);

    bool from_json(const Json::Value& value) override;
    Json::Value& to_json(Json::Value& value) override;

    std::string className;
    qint64 pageNo = 0;
    qint64 offset = 0;
    int dateType = 1;
    bool isSort = false;
    int condition = 0;
    qint64 pageSize = 0;
};

#pragma once

#include "apibase.h"

#include <QtCore/QtGlobal>
#include <iosfwd>

// One page of a folder of the safe box.
class GetSafetyBoxListReq : public APIBase {
public:
    GetSafetyBoxListReq() = default;
    GetSafetyBoxListReq(qint64 fileId, int fileType, qint64 pageNo, qint64 pageSize);

    bool from_json(const Json::Value& value) override;
    Json::Value& to_json(Json::Value& value) override;

    qint64 fileId = 0;
    int fileType = 0;
    int fileNameSortType = 0;
    int fileTimeSortType = 0;
    qint64 pageNo = 0;
    qint64 pageSize = 0;
};

// Log form: writes nothing.
std::ostream& operator<<(std::ostream& out, const GetSafetyBoxListReq& record);

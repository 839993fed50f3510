#pragma once

#include "apibase.h"

#include <QtCore/QtGlobal>
#include <string>
#include <iosfwd>

// One page of the documents of one kind.
class GetDocForTypeReq : public APIBase {
public:
    GetDocForTypeReq() = default;
    GetDocForTypeReq(const std::string& docType, qint64 pageNo, qint64 pageSize);

    bool from_json(const Json::Value& value) override;
    Json::Value& to_json(Json::Value& value) override;

    std::string docType;
    qint64 pageNo = 0;
    qint64 pageSize = 0;
    int dateType = 1;
    bool isSort = false;
};

// Log form: writes nothing.
std::ostream& operator<<(std::ostream& out, const GetDocForTypeReq& record);

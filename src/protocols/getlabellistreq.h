#pragma once

#include "apibase.h"

#include <QtCore/QtGlobal>
#include <iosfwd>

// One page of the user's labels.
class GetLabelListReq : public APIBase {
public:
    GetLabelListReq() = default;
    GetLabelListReq(qint64 pageNo, qint64 pageSize);

    bool from_json(const Json::Value& value) override;
    Json::Value& to_json(Json::Value& value) override;

    qint64 pageNo = 0;
    qint64 pageSize = 0;
};

// Log form: writes nothing.
std::ostream& operator<<(std::ostream& out, const GetLabelListReq& record);

#pragma once

#include "apibase.h"

#include <QtCore/QtGlobal>
#include <iosfwd>

// One page of the recycle bin.
class GetRecycleListReq : public APIBase {
public:
    GetRecycleListReq() = default;
    GetRecycleListReq(qint64 pageNo, qint64 pageSize);

    bool from_json(const Json::Value& value) override;
    Json::Value& to_json(Json::Value& value) override;

    qint64 pageNo = 0;
    qint64 pageSize = 0;
};

// Log form: writes nothing.
std::ostream& operator<<(std::ostream& out, const GetRecycleListReq& record);

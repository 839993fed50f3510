#pragma once

#include "apibase.h"

#include <QtCore/QtGlobal>
#include <iosfwd>

// One page of the files of a label.
class GetLabelFileListReq : public APIBase {
public:
    GetLabelFileListReq() = default;
    GetLabelFileListReq(qint64 labelId, qint64 pageNo, qint64 pageSize);

    bool from_json(const Json::Value& value) override;
    Json::Value& to_json(Json::Value& value) override;

    qint64 labelId = 0;
    qint64 pageNo = 0;
    qint64 pageSize = 0;
};

// Log form: writes nothing.
std::ostream& operator<<(std::ostream& out, const GetLabelFileListReq& record);

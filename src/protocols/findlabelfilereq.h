#pragma once

#include "apibase.h"

#include <QtCore/QString>
#include <QtCore/QtGlobal>
#include <iosfwd>

// Searches the files of a label by name.
class FindLabelFileReq : public APIBase {
public:
    FindLabelFileReq() = default;
    FindLabelFileReq(qint64 labelId, const QString& keyValue, qint64 pageNo, qint64 pageSize);

    Json::Value& to_json(Json::Value& value) override;

    qint64 labelId = 0;
    QString keyValue;
    qint64 pageNo = 0;
    qint64 pageSize = 0;
};

// Log form: writes nothing.
std::ostream& operator<<(std::ostream& out, const FindLabelFileReq& record);

#pragma once

#include "apibase.h"

#include <QtCore/QList>
#include <QtCore/QtGlobal>
#include <iosfwd>

// Detaches files from a label.
class DelRelateLabelReq : public APIBase {
public:
    DelRelateLabelReq() = default;
    DelRelateLabelReq(qint64 labelId, const QList<qint64>& fileIds);

    Json::Value& to_json(Json::Value& value) override;

    qint64 labelId = 0;
    QList<qint64> fileIds;
};

// Log form: writes nothing.
std::ostream& operator<<(std::ostream& out, const DelRelateLabelReq& record);

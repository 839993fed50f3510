#pragma once

#include "apibase.h"

#include <QtCore/QString>
#include <QtCore/QtGlobal>
#include <iosfwd>

// Renames a label and sets its picture.
class UpdateLabelReq : public APIBase {
public:
    UpdateLabelReq() = default;
    UpdateLabelReq(qint64 labelId, qint64 photoId, const QString& newName);

    bool from_json(const Json::Value& value) override;
    Json::Value& to_json(Json::Value& value) override;

    qint64 labelId = 0;
    QString newName;
    qint64 photoId = 0;
};

// Log form: writes nothing.
std::ostream& operator<<(std::ostream& out, const UpdateLabelReq& record);

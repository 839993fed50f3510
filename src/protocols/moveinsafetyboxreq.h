#pragma once

#include "apibase.h"

#include <QtCore/QString>
#include <QtCore/QtGlobal>
#include <iosfwd>

// Moves one file within the safe box to folder targetId.
class MoveInSafetyBoxReq : public APIBase {
public:
    MoveInSafetyBoxReq() = default;
    MoveInSafetyBoxReq(qint64 targetId, const QString& diskSerial, qint64 movieFileId);

    bool from_json(const Json::Value& value) override;
    Json::Value& to_json(Json::Value& value) override;

    qint64 targetId = 0;
    QString diskSerial;
    qint64 movieFileId = 0;
};

// Log form: writes nothing.
std::ostream& operator<<(std::ostream& out, const MoveInSafetyBoxReq& record);

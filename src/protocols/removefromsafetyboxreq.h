#pragma once

#include "apibase.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QtGlobal>
#include <iosfwd>

// Moves files out of the safe box into folder dirId of disk diskSerial.
class RemoveFromSafetyBoxReq : public APIBase {
public:
    RemoveFromSafetyBoxReq() = default;
    RemoveFromSafetyBoxReq(qint64 dirId, const QString& diskSerial, const QList<qint64>& fileIds);

    bool from_json(const Json::Value& value) override;
    Json::Value& to_json(Json::Value& value) override;

    qint64 dirId = 0;
    QString diskSerial;
    QList<qint64> fileIds;
};

// Log form: writes nothing.
std::ostream& operator<<(std::ostream& out, const RemoveFromSafetyBoxReq& record);

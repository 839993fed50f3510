#pragma once

#include "apibase.h"

#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QtGlobal>
#include <iosfwd>

// Moves files into the safe box.
class AddToSafetyBoxReq : public APIBase {
public:
    AddToSafetyBoxReq() = default;
    explicit AddToSafetyBoxReq(const QMap<int, qint64>& selection);

    bool from_json(const Json::Value& value) override;
    Json::Value& to_json(Json::Value& value) override;

    QList<qint64> fileIds;
};

// Log form: writes nothing.
std::ostream& operator<<(std::ostream& out, const AddToSafetyBoxReq& record);

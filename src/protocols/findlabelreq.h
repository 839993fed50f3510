/*
 * Declares the label search request; it has no from_json of its own, since it adds the writing
 * side alone.
 */
#pragma once

#include "apibase.h"

#include <QtCore/QString>
#include <QtCore/QtGlobal>
#include <iosfwd>

// Searches the labels by name.
class FindLabelReq : public APIBase {
public:
    FindLabelReq() = default;
    FindLabelReq(const QString& keyValue, qint64 pageNo, qint64 pageSize);

    Json::Value& to_json(Json::Value& value) override;

    QString keyValue;
    // Sent as it stands, so a default-built request asks for page 0.
    qint64 pageNo = 0;
    qint64 pageSize = 0;
};

// Log form: writes nothing.
std::ostream& operator<<(std::ostream& out, const FindLabelReq& record);

/*
 * Declares a request pairing a label name with a photo id, convertible both ways and streamable
 * without output.
 */
#pragma once

#include "apibase.h"

#include <QtCore/QString>
#include <QtCore/QtGlobal>
#include <iosfwd>

// Creates a label.
class CreateLabelReq : public APIBase {
public:
    CreateLabelReq() = default;
    CreateLabelReq(const QString& name, qint64 photoId);

    bool from_json(const Json::Value& value) override;
    Json::Value& to_json(Json::Value& value) override;

    QString name;
    // Stays 0 unless set, and to_json sends that 0 as it stands.
    qint64 photoId = 0;
};

// Log form: writes nothing.
std::ostream& operator<<(std::ostream& out, const CreateLabelReq& record);

#pragma once

#include "apibase.h"

#include <QtCore/QString>
#include <iosfwd>

// Sets or changes the safe-box password (digests as the sender gives them).
class SetSafetyBoxPwdReq : public APIBase {
public:
    SetSafetyBoxPwdReq() = default;
    SetSafetyBoxPwdReq(const QString& old, const QString& pwd, int type);

    bool from_json(const Json::Value& value) override;
    Json::Value& to_json(Json::Value& value) override;

    QString old;
    QString pwd;
    int type = 0;
};

// Log form: writes nothing.
std::ostream& operator<<(std::ostream& out, const SetSafetyBoxPwdReq& record);

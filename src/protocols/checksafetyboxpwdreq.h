/*
 * Declares a one-way request that holds the password to check.
 */
#pragma once

#include "apibase.h"

#include <QtCore/QString>
#include <iosfwd>

// Checks a safe-box password.
class CheckSafetyBoxPwdReq : public APIBase {
public:
    CheckSafetyBoxPwdReq() = default;
    // Being explicit, this stops a bare QString from turning into a request unnoticed.
    explicit CheckSafetyBoxPwdReq(const QString& pwd);

    bool from_json(const Json::Value& value) override;
    Json::Value& to_json(Json::Value& value) override;

    QString pwd;
};

// Log form: writes nothing.
std::ostream& operator<<(std::ostream& out, const CheckSafetyBoxPwdReq& record);

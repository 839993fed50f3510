#pragma once

#include "apibase.h"

#include <iosfwd>

// Asks whether the safe box has a password; the body is an empty object.
class CheckSafetyBoxReq : public APIBase {
public:
    Json::Value& to_json(Json::Value& value) override;
};

// Log form: writes nothing.
std::ostream& operator<<(std::ostream& out, const CheckSafetyBoxReq& record);

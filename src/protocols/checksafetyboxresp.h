#pragma once

#include "apibase.h"

#include <iosfwd>

// Whether the safe box has a password.
class CheckSafetyBoxResp : public APIBase {
public:
    bool from_json(const Json::Value& value) override;

    bool hasSafetyBoxCode = false;
};

Q_DECLARE_METATYPE(CheckSafetyBoxResp)

// Log form: writes nothing.
std::ostream& operator<<(std::ostream& out, const CheckSafetyBoxResp& record);

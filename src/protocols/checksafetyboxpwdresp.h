#pragma once

#include "apibase.h"

#include <iosfwd>

// Answer of a safe-box password check: code and message only.
class CheckSafetyBoxPwdResp : public APIBase {
public:
};

Q_DECLARE_METATYPE(CheckSafetyBoxPwdResp)

// Log form: writes nothing.
std::ostream& operator<<(std::ostream& out, const CheckSafetyBoxPwdResp& record);

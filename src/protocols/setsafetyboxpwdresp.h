#pragma once

#include "apibase.h"

#include <iosfwd>

// Answer of setting the safe-box password: code and message only.
class SetSafetyBoxPwdResp : public APIBase {
public:
};

Q_DECLARE_METATYPE(SetSafetyBoxPwdResp)

// Log form: writes nothing.
std::ostream& operator<<(std::ostream& out, const SetSafetyBoxPwdResp& record);

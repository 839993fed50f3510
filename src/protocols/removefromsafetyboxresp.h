#pragma once

#include "apibase.h"

#include <iosfwd>

// Answer of a move out of the safe box: code and message only.
class RemoveFromSafetyBoxResp : public APIBase {
public:
};

Q_DECLARE_METATYPE(RemoveFromSafetyBoxResp)

// Log form: writes nothing.
std::ostream& operator<<(std::ostream& out, const RemoveFromSafetyBoxResp& record);

#pragma once

#include "apibase.h"

#include <iosfwd>

// Answer of a move within the safe box: code and message only.
class MoveInSafetyBoxResp : public APIBase {
public:
};

Q_DECLARE_METATYPE(MoveInSafetyBoxResp)

// Log form: writes nothing.
std::ostream& operator<<(std::ostream& out, const MoveInSafetyBoxResp& record);

#pragma once

#include "apibase.h"
#include "batchoutcome.h"

#include <iosfwd>

// Answer of a move out of the safe box: code and message, and what its
// batches did.
class RemoveFromSafetyBoxResp : public APIBase {
public:
    BatchOutcome batches;
};

Q_DECLARE_METATYPE(RemoveFromSafetyBoxResp)

// Log form: writes nothing.
std::ostream& operator<<(std::ostream& out, const RemoveFromSafetyBoxResp& record);

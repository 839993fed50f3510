#pragma once

#include "apibase.h"
#include "batchoutcome.h"

#include <iosfwd>

// Answer of a restore from the recycle bin: code and message, and what its
// batches did.
class RecycleRestoreResp : public APIBase {
public:
    BatchOutcome batches;
};

Q_DECLARE_METATYPE(RecycleRestoreResp)

// Log form: writes nothing.
std::ostream& operator<<(std::ostream& out, const RecycleRestoreResp& record);

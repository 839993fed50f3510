#pragma once

#include "apibase.h"
#include "batchoutcome.h"

#include <iosfwd>

// Answer of a deletion from the recycle bin: code and message, and what its
// batches did.
class RecycleDeleteFileResp : public APIBase {
public:
    BatchOutcome batches;
};

Q_DECLARE_METATYPE(RecycleDeleteFileResp)

// Log form: writes nothing.
std::ostream& operator<<(std::ostream& out, const RecycleDeleteFileResp& record);

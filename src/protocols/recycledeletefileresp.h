#pragma once

#include "apibase.h"

#include <iosfwd>

// Answer of a deletion from the recycle bin: code and message only.
class RecycleDeleteFileResp : public APIBase {
public:
};

Q_DECLARE_METATYPE(RecycleDeleteFileResp)

// Log form: writes nothing.
std::ostream& operator<<(std::ostream& out, const RecycleDeleteFileResp& record);

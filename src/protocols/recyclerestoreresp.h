#pragma once

#include "apibase.h"

#include <iosfwd>

// Answer of a restore from the recycle bin: code and message only.
class RecycleRestoreResp : public APIBase {
public:
};

Q_DECLARE_METATYPE(RecycleRestoreResp)

// Log form: writes nothing.
std::ostream& operator<<(std::ostream& out, const RecycleRestoreResp& record);

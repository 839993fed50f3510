#pragma once

#include "apibase.h"

#include <iosfwd>

// Answer of emptying the recycle bin: code and message only.
class RecycleClearResp : public APIBase {
public:
};

Q_DECLARE_METATYPE(RecycleClearResp)

// Log form: writes nothing.
std::ostream& operator<<(std::ostream& out, const RecycleClearResp& record);

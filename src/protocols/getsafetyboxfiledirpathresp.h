#pragma once

#include "apibase.h"

#include <iosfwd>

// Answer of a safe-box folder listing by disk (the listing itself is not kept): code and message only.
class GetSafetyBoxFileDirPathResp : public APIBase {
public:
};

Q_DECLARE_METATYPE(GetSafetyBoxFileDirPathResp)

// Log form: writes nothing.
std::ostream& operator<<(std::ostream& out, const GetSafetyBoxFileDirPathResp& record);

#pragma once

#include "apibase.h"

#include <iosfwd>

// Answer of a copy from a Samba share: code and message only.
class CopySambToDeviceResp : public APIBase {
public:
};

Q_DECLARE_METATYPE(CopySambToDeviceResp)

// Log form: writes nothing.
std::ostream& operator<<(std::ostream& out, const CopySambToDeviceResp& record);

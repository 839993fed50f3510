#pragma once

#include "apibase.h"

#include <iosfwd>

// Answer of a copy from a USB disk or SD card: code and message only.
class CopyUsbToDeviceResp : public APIBase {
public:
};

Q_DECLARE_METATYPE(CopyUsbToDeviceResp)

// Log form: writes nothing.
std::ostream& operator<<(std::ostream& out, const CopyUsbToDeviceResp& record);

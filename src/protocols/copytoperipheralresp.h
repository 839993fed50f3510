#pragma once

#include "apibase.h"

// Answer of a copy to a USB disk or SD card: code and message only.
class CopyToPeripheralResp : public APIBase {
public:
};

Q_DECLARE_METATYPE(CopyToPeripheralResp)

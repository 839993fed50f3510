#pragma once

#include "apibase.h"

// Answer of a copy to a Samba share: code and message only.
class CopyToSambResp : public APIBase {
public:
};

Q_DECLARE_METATYPE(CopyToSambResp)

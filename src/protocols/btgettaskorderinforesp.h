#pragma once

#include "apibase.h"

// Answer of a task's order information: code and message only.
class BTGetTaskOrderInfoResp : public APIBase {
public:
};

Q_DECLARE_METATYPE(BTGetTaskOrderInfoResp)

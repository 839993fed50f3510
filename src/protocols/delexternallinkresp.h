#pragma once

#include "apibase.h"

// Answer of a link deletion: code and message only.
class DelExternalLinkResp : public APIBase {
public:
};

Q_DECLARE_METATYPE(DelExternalLinkResp)

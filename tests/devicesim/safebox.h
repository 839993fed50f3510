// The safe box: a folder of the device folder, "/.safebox", left out of the
// device's own listings and searches, behind a password (cmd_safebox.cpp).
#pragma once

#include "registry.h"

#include <cstdint>
#include <string>

namespace sim {

extern const char* const kSafeBoxRel;

// Whether the device's safe box has a password.
bool safeBoxHasPassword(const SimDevice& dev);

// The safe-box folder an id names: 0 the box itself (made on first use), any
// other id a folder inside it. Replies NotFound and returns false otherwise.
bool safeBoxFolder(Context& ctx, int64_t id, std::string& rel);

} // namespace sim

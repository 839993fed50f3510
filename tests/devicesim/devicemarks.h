// What file lists show of an entry beside the folder itself: the label it
// carries (cmd_labels.cpp) and how it is shared with the device's users
// (cmd_usershare.cpp).
#pragma once

#include "simstate.h"

#include <cstdint>

namespace sim {

// The smallest id of the labels the entry carries; 0 for none.
int64_t labelMarkOf(const SimDevice& dev, int64_t id);
// 0 shared with every user, 2 with chosen users, 1 not shared.
int publicTypeOf(const SimDevice& dev, int64_t id);

} // namespace sim

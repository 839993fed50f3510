// What a demo device keeps beside its folder (--sample): a label or two, a
// recycle bin with entries, a safe-box folder, shares of the device's users, a
// public group with members, downloads the device runs and a failed copy.
#pragma once

#include "registry.h"

namespace sim {

// Made by the device's own commands, as a client would make it.
void writeCommandSamples(const Registry& registry, SimState& state, SimDevice& dev);

} // namespace sim

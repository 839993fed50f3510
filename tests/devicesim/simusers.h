// The users of a device as its share and group commands know them: the
// signed-in account first, then two more.
#pragma once

#include "simstate.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sim {

// When the device's first user joined it (ms since the epoch); the others
// joined a day apart after it.
constexpr int64_t kFirstUserJoinedMs = 1700000000000LL;
constexpr int64_t kDayMs = 86400000LL;

struct SimUser {
    std::string accessId;
    std::string markName;
    std::string headImg;
    int64_t joinedMs = 0;
};

std::vector<SimUser> deviceUsers(const SimState& state);
// The user with accessId; false when the device has none.
bool deviceUser(const SimState& state, const std::string& accessId, SimUser& out);

} // namespace sim

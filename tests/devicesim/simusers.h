// The users of a device as its share and group commands know them: the
// signed-in account first, then two more.
#pragma once

#include "simstate.h"

#include <string>
#include <vector>

namespace sim {

struct SimUser {
    std::string accessId;
    std::string markName;
    std::string headImg;
};

std::vector<SimUser> deviceUsers(const SimState& state);
// The user with accessId; false when the device has none.
bool deviceUser(const SimState& state, const std::string& accessId, SimUser& out);

} // namespace sim

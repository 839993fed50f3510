/*
 * Builds the device's fixed user list afresh on each call, the state's accessId first, and finds a
 * user in it by id.
 */
#include "simusers.h"

namespace sim {

std::vector<SimUser> deviceUsers(const SimState& state)
{
    // The joining times come to 1700000000000, 1700086400000 and 1700172800000.
    return {
        {state.accessId, "Owner", "/static/heads/owner.png", kFirstUserJoinedMs},
        {"zr-user-0002", "Lin", "/static/heads/lin.png", kFirstUserJoinedMs + kDayMs},
        {"zr-user-0003", "Mei", "/static/heads/mei.png", kFirstUserJoinedMs + 2 * kDayMs},
    };
}

bool deviceUser(const SimState& state, const std::string& accessId, SimUser& out)
{
    for (const SimUser& u : deviceUsers(state)) {
        if (u.accessId == accessId) {
            // The first match wins; without one, out stays as the caller passed it.
            out = u;
            return true;
        }
    }
    return false;
}

} // namespace sim

// What the device-management handlers keep that other handlers read: the
// device's own name (renamed through the cloud), whether it has an operate
// code, and the signed-in account's rights on it.
#pragma once

#include "simstate.h"

#include <cstdint>
#include <string>

namespace sim {

std::string deviceNameOf(const SimDevice& dev);
bool hasOperateCode(const SimDevice& dev);
// 1 while accessId owns the device, 0 otherwise.
int permissionOf(const SimDevice& dev, const std::string& accessId);
// What the signed-in account's files take on the device: the device detail's
// "userSize" and the account's row of the user list give the same figure.
int64_t usedBytesOf(SimDevice& dev);

} // namespace sim

// What the public-group handlers keep that other handlers read: who may add
// entries to a group's folder.
#pragma once

#include "registry.h"

#include <string>

namespace sim {

// Whether the signed-in account may add entries at rel, a folder of the device
// folder. A public group's folder ("/.pubgroups/<id>" and below) takes them
// from the group's owner and editors only: a member who browses only, or an
// account not in the group, is answered refusal and false is returned. Other
// folders, and a group folder of no group the device keeps, take them as any
// folder does.
bool mayAddAt(Context& ctx, const std::string& rel, int refusal);

} // namespace sim

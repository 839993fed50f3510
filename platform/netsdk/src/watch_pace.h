// Seam for tests of the device watch: its waits (the pings of the route it
// looks at, and the search for another route) run at a share of their
// length, so that a test of a slow or silent device takes a fraction of the
// time. 100, the default, keeps them as named.
#pragma once

namespace sdk {
namespace netsdk_detail {

// Process-wide; percent below 1 counts as 1.
void set_watch_pace(int percent);
// ms at the pace in force, at least 1.
long watch_wait_ms(long ms);

} // namespace netsdk_detail
} // namespace sdk

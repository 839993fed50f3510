// Closes accepted connections of this process without a reply, the way a
// crashing or unplugged device would.
#pragma once

namespace sim {

// Shuts down every connected TCP socket of this process whose local port is
// localPort (and whose peer port is remotePort, when >= 0). Returns how many.
int shutdownConnections(int localPort, int remotePort = -1);

} // namespace sim

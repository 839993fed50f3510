/*
 * Ends connections by collecting this process's descriptors from /proc/self/fd, which ties it to
 * Linux, and shutting down the sockets whose ports match.
 */
#include "dropconn.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdlib>
#include <vector>

namespace sim {

namespace {

// Gives -1 for other address families, so a Unix socket does not match a real port.
int portOf(const sockaddr_storage& a)
{
    if (a.ss_family == AF_INET)
        return ntohs(reinterpret_cast<const sockaddr_in&>(a).sin_port);
    if (a.ss_family == AF_INET6)
        return ntohs(reinterpret_cast<const sockaddr_in6&>(a).sin6_port);
    return -1;
}

} // namespace

int shutdownConnections(int localPort, int remotePort)
{
    // The HTTP library keeps its sockets to itself; find them among our file
    // descriptors by their address pair instead.
    std::vector<int> fds;
    if (DIR* d = opendir("/proc/self/fd")) {
        while (dirent* e = readdir(d)) {
            char* end = nullptr;
            const long fd = std::strtol(e->d_name, &end, 10);
            // Accepts only names that are numbers throughout, which drops the entries "." and
            // "..".
            if (end && *end == '\0' && end != e->d_name)
                fds.push_back(int(fd));
        }
        closedir(d);
    }
    int count = 0;
    for (int fd : fds) {
        sockaddr_storage local{}, peer{};
        socklen_t ll = sizeof local, pl = sizeof peer;
        // Fails for descriptors that are no sockets, and for the closed directory stream's own
        // number; both are skipped.
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &ll) != 0)
            continue;
        if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &pl) != 0)
            continue;   // listening sockets have no peer
        if (portOf(local) != localPort || (remotePort >= 0 && portOf(peer) != remotePort))
            continue;
        // Shuts the connection down but leaves the descriptor open, because the HTTP library still
        // owns it and will close it.
        if (shutdown(fd, SHUT_RDWR) == 0)
            ++count;
    }
    return count;
}

} // namespace sim

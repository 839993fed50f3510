/*
 * Answers JSON datagrams on a loopback UDP socket from a background thread, sending one reply per
 * device that is online and reachable on the LAN. start() binds the socket and launches the
 * thread, whose loop hands each datagram to answer(), and stop() ends the loop, joins the thread
 * and only then closes the descriptor the loop was reading. Devices, account id and raw text come
 * from the shared SimState at each request.
 */
#include "udpresponder.h"

#include "simjson.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace sim {

bool UdpResponder::start(int port, std::string& error)
{
    m_fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (m_fd < 0) {
        error = "udp socket: " + std::string(std::strerror(errno));
        return false;
    }
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (::bind(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0
        || ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        error = "udp bind: " + std::string(std::strerror(errno));
        ::close(m_fd);
        m_fd = -1;
        return false;
    }
    // getsockname has put the bound address into addr, so a requested port 0 becomes the port the
    // system picked.
    m_port = ntohs(addr.sin_port);
    m_thread = std::thread([this] { run(); });
    return true;
}

void UdpResponder::stop()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

void UdpResponder::run()
{
    char buf[2048];
    while (!m_stop && !m_state.shuttingDown()) {
        pollfd p{m_fd, POLLIN, 0};
        // The 200 ms limit bounds how long stop() waits in join, because the loop looks at the
        // flags only between polls.
        if (::poll(&p, 1, 200) <= 0)
            continue;
        sockaddr_in from{};
        socklen_t fromLen = sizeof from;
        const ssize_t n = ::recvfrom(m_fd, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&from), &fromLen);
        if (n > 0)
            answer(std::string(buf, size_t(n)), &from, fromLen);
    }
}

void UdpResponder::answer(const std::string& text, const void* from, unsigned fromLen)
{
    Json::Value request;
    if (!parseJson(text, request) || !request.isObject())
        return;
    const std::string raw = m_state.udpRaw();
    // The scripted raw text goes out ahead of the regular replies, even when the accessId check
    // below then ends the answer.
    if (!raw.empty())
        ::sendto(m_fd, raw.data(), raw.size(), 0, static_cast<const sockaddr*>(from), socklen_t(fromLen));
    const bool presence = request.isMember("accessId");
    if (presence && jStr(request, "accessId") != m_state.accessId)
        return;
    for (const auto& d : m_state.devices) {
        if (!d->online || !d->lanReachable)
            continue;
        Json::Value reply(Json::objectValue);
        reply["deviceId"] = d->id;
        if (!presence) {
            Json::Value ports(Json::objectValue);
            ports["hport"] = d->port;
            ports["hsport"] = d->port;
            ports["wsport"] = d->port;
            ports["wssport"] = d->port;
            reply["deviceSn"] = d->sn;
            reply["deviceName"] = d->name;
            reply["protocol"] = 1;
            reply["portInfo"] = ports;
        }
        const std::string out = compactJson(reply);
        ::sendto(m_fd, out.data(), out.size(), 0, static_cast<const sockaddr*>(from), socklen_t(fromLen));
    }
}

} // namespace sim

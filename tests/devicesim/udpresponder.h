// The devices' side of LAN discovery: one UDP socket on 127.0.0.1 that answers
// the client's broadcasts for every device that is online and reachable on the
// LAN. A scan ({}) gets each device's id, serial, name, protocol and ports; a
// presence broadcast ({"accessId": ...}) gets each device's id, and only when
// the accessId is the account the devices are bound to. Replies go back to the
// sender's address and port, one datagram per device.
#pragma once

#include "simstate.h"

#include <atomic>
#include <string>
#include <thread>

namespace sim {

class UdpResponder {
public:
    explicit UdpResponder(SimState& state) : m_state(state) {}
    ~UdpResponder() { stop(); }

    // Binds 127.0.0.1:port (0: a free port) and starts answering.
    bool start(int port, std::string& error);
    void stop();
    int port() const { return m_port; }

private:
    void run();
    void answer(const std::string& text, const void* from, unsigned fromLen);

    SimState& m_state;
    int m_fd = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

} // namespace sim

/*
 * One mutex guards both the open flag and the count of passes, so the owner must call close()
 * before waitIdle(): in the other order a job could still enter after the wait had ended.
 */
#include "jobgate.h"

JobGate::Pass::Pass(JobGate& gate)
    : m_gate(gate)
    , m_held(gate.enter())
{
}

JobGate::Pass::~Pass()
{
    if (m_held)
        m_gate.leave();
}

bool JobGate::isOpen() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_open;
}

void JobGate::close()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_open = false;
}

void JobGate::waitIdle()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_idle.wait(lock, [this] { return m_inside == 0; });
}

int JobGate::inside() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_inside;
}

bool JobGate::enter()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_open)
        return false;
    ++m_inside;
    return true;
}

void JobGate::leave()
{
    // Notified under the lock, so waitIdle() cannot return while notify_all() still uses m_idle.
    std::lock_guard<std::mutex> lock(m_mutex);
    if (--m_inside == 0)
        m_idle.notify_all();
}

#pragma once

#include <condition_variable>
#include <mutex>

// Lets jobs on a worker pool use the object that started them only while it
// lives. A job holds a pass for as long as it touches its owner; the owner
// closes the gate as it goes and waits until no pass is held. A job that gets no
// pass, or finds the gate closed before it reports, drops its result.
class JobGate {
public:
    class Pass {
    public:
        explicit Pass(JobGate& gate);
        ~Pass();
        Pass(const Pass&) = delete;
        Pass& operator=(const Pass&) = delete;

        explicit operator bool() const { return m_held; }
        // Still open: the owner has not begun to go.
        bool open() const { return m_held && m_gate.isOpen(); }

    private:
        JobGate& m_gate;
        bool m_held = false;
    };

    JobGate() = default;
    JobGate(const JobGate&) = delete;
    JobGate& operator=(const JobGate&) = delete;

    bool isOpen() const;
    // No new pass is given; passes held stay valid until their jobs end.
    void close();
    // Blocks until no pass is held.
    void waitIdle();
    int inside() const;

private:
    bool enter();
    void leave();

    mutable std::mutex m_mutex;
    std::condition_variable m_idle;
    bool m_open = true;
    int m_inside = 0;
};

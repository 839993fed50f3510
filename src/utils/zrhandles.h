#pragma once

#include <QtCore/QtGlobal>

// The request handle: carried unchanged from the request signal through the job
// to the result signal, where each receiver keeps only the answers to its own.
typedef long ZR_HANDLE;

// A requester's identity for its requests. The number is issued by the registry
// below, never an address and never issued twice: a requester that is destroyed
// and another made at the same address do not share it. A requester that moves
// on (a reset, another root, a reload) renews it, and answers to what it asked
// before no longer match.
class ZrHandle {
public:
    ZrHandle();
    ~ZrHandle();
    ZrHandle(const ZrHandle&) = delete;
    ZrHandle& operator=(const ZrHandle&) = delete;

    ZR_HANDLE value() const { return m_value; }
    bool owns(ZR_HANDLE handle) const { return handle == m_value; }
    // Retires the current number and takes a fresh one.
    void renew();

private:
    ZR_HANDLE m_value;
};

// The registry of issued numbers. Issued numbers are negative; a handle that is
// not (an address a test or an older caller passes) is never retired.
class ZrHandles {
public:
    static ZR_HANDLE issue();
    static void retire(ZR_HANDLE handle);
    // Issued here and since retired: nobody waits for the answer. A service may
    // drop it without asking the network.
    static bool isRetired(ZR_HANDLE handle);
};

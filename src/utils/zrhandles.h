#pragma once

#include <QtCore/QtGlobal>

// Generations of request handles. A handle is the requester's address, and a
// new object can be given the address of one that is gone; a requester that
// enters itself here gets a generation of its own, and a service drops an
// answer whose handle has changed generation since the request was made.
// Requesters that never enter themselves have generation 0 and keep working.
class ZrHandles {
public:
    // Call from the constructor and the destructor of a requester.
    static quint64 enter(const void* requester);
    static void leave(const void* requester);

    // The current generation of handle; 0 when nothing has entered under it.
    static quint64 generation(long handle);
    static bool isCurrent(long handle, quint64 generation) { return ZrHandles::generation(handle) == generation; }
};

/*
 * Issues request numbers from one process-wide registry and remembers which are still live. A
 * ZrHandle takes its number on construction and retires it on destruction or renewal; the mutex
 * covers both counter and set.
 */
#include "zrhandles.h"

#include <QtCore/QMutex>
#include <QtCore/QSet>

namespace {

struct Registry {
    QMutex mutex;
    QSet<ZR_HANDLE> live;
    ZR_HANDLE lastIssued = 0; // counts down from -1
};

Registry& registry()
{
    static Registry r;
    return r;
}

} // namespace

ZrHandle::ZrHandle()
    : m_value(ZrHandles::issue())
{
}

ZrHandle::~ZrHandle()
{
    ZrHandles::retire(m_value);
}

void ZrHandle::renew()
{
    const ZR_HANDLE fresh = ZrHandles::issue();
    ZrHandles::retire(m_value);
    m_value = fresh;
}

ZR_HANDLE ZrHandles::issue()
{
    Registry& r = registry();
    QMutexLocker locker(&r.mutex);
    const ZR_HANDLE handle = --r.lastIssued;
    r.live.insert(handle);
    return handle;
}

void ZrHandles::retire(ZR_HANDLE handle)
{
    Registry& r = registry();
    QMutexLocker locker(&r.mutex);
    r.live.remove(handle);
}

// With -1 to -3 issued and -2 retired, only -2 passes; -4 lies below lastIssued, 4242 is not
// negative.
bool ZrHandles::isRetired(ZR_HANDLE handle)
{
    Registry& r = registry();
    QMutexLocker locker(&r.mutex);
    return handle < 0 && handle >= r.lastIssued && !r.live.contains(handle);
}

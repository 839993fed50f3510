#pragma once

// ThreadSanitizer does not see the hand-offs Qt makes inside its own library:
// a thread pool's queue, a blocking queued call, a thread's end before its
// wait() returns. Where our code relies on one, it says so through these
// calls, which are empty in every other build. A thread that ends gives its
// work to its waiter with give(thread) as its last step; the waiter takes it
// after wait() returned.

#include <QtCore/QMetaObject>
#include <QtCore/QObject>

#if defined(__SANITIZE_THREAD__)
extern "C" void __tsan_acquire(void* addr);
extern "C" void __tsan_release(void* addr);
#endif

namespace handoff {

// What this thread did so far is seen by the thread that next calls take()
// with the same key.
inline void give(const void* key)
{
#if defined(__SANITIZE_THREAD__)
    __tsan_release(const_cast<void*>(key));
#else
    Q_UNUSED(key)
#endif
}

inline void take(const void* key)
{
#if defined(__SANITIZE_THREAD__)
    __tsan_acquire(const_cast<void*>(key));
#else
    Q_UNUSED(key)
#endif
}

// Runs fn on object's thread and waits for it (a blocking queued call).
template <typename F>
void blockingCall(QObject* object, F fn)
{
    give(object);
    QMetaObject::invokeMethod(
        object,
        [object, &fn] {
            take(object);
            fn();
            give(object);
        },
        Qt::BlockingQueuedConnection);
    take(object);
}

} // namespace handoff

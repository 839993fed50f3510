#pragma once

// ThreadSanitizer does not see the hand-offs Qt makes inside its own library:
// a thread pool's queue, a blocking queued call, a thread's end before its
// wait() returns. Where our code relies on one, it says so through these
// calls, which are empty in every other build. A thread that ends gives its
// work to its waiter with give(thread) as its last step; the waiter takes it
// after wait() returned.

#include <QtCore/QMetaObject>
#include <QtCore/QObject>
#include <QtCore/QThread>

#include <utility>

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

// Gives key when it is copied or moved: as the last capture of a queued
// functor, it hands over the functor itself, which Qt builds only after the
// caller could give anything.
struct GiveOnCopy {
    const void* key;
    explicit GiveOnCopy(const void* k) : key(k) { give(key); }
    GiveOnCopy(const GiveOnCopy& other) : key(other.key) { give(key); }
};

// Runs fn on object's thread and waits for it (a blocking queued call). The
// key is the call site's own, so that the functor takes it before it reads
// any of its captures.
template <typename F>
void blockingCall(QObject* object, F fn)
{
    static const char site = 0;
    QMetaObject::invokeMethod(
        object,
        [&fn, last = GiveOnCopy(&site)] {
            take(&site);
            fn();
            give(&site);
        },
        Qt::BlockingQueuedConnection);
    take(&site);
}

// Runs fn on object's thread, later (a queued call): fn sees what this thread
// did up to here.
template <typename F>
bool queuedCall(QObject* object, F fn)
{
    static const char site = 0;
    return QMetaObject::invokeMethod(
        object,
        [fn = std::move(fn), last = GiveOnCopy(&site)]() mutable {
            take(&site);
            fn();
        },
        Qt::QueuedConnection);
}

// Runs fn at once on object's own thread, else as queuedCall: what an
// automatic connection does, with the hand-over said.
template <typename F>
void autoCall(QObject* object, F fn)
{
    if (object->thread() == QThread::currentThread())
        fn();
    else
        queuedCall(object, std::move(fn));
}

} // namespace handoff

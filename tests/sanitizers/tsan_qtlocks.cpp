// ThreadSanitizer builds only. Qt's locks are not instrumented: QMutex and its
// kin take their locks through futexes inside Qt, where ThreadSanitizer sees
// nothing, so every access our code makes under a QMutex looks like a race.
// This library stands in front of Qt's lock functions (it comes before Qt in
// the tests' symbol lookup), calls Qt's own, and tells ThreadSanitizer of the
// acquire and release each one makes, on the lock's address.
#include <dlfcn.h>

#include <cstdlib>

class QMutex;
class QReadWriteLock;

extern "C" {
void __tsan_acquire(void* addr);
void __tsan_release(void* addr);
}

namespace {

// Qt's definition of the same function (the next one after this library).
template <typename F>
F real(const char* name)
{
    void* f = dlvsym(RTLD_NEXT, name, "Qt_5");
    if (!f)
        f = dlsym(RTLD_NEXT, name);
    if (!f)
        std::abort();
    return reinterpret_cast<F>(f);
}

// QDeadlineTimer as Qt passes it (two 64-bit fields and a type).
struct DeadlineArg {
    long long t1;
    unsigned t2;
    int type;
};

// A try or timed lock: the acquire is told only when the lock was taken.
bool acquiredIf(bool locked, void* self)
{
    if (locked)
        __tsan_acquire(self);
    return locked;
}

} // namespace

#define ZR_LOCK_API extern "C" __attribute__((visibility("default")))

// void QMutex::lock()
ZR_LOCK_API void _ZN6QMutex4lockEv(void* self)
{
    static auto f = real<void (*)(void*)>("_ZN6QMutex4lockEv");
    f(self);
    __tsan_acquire(self);
}

// void QMutex::unlock()
ZR_LOCK_API void _ZN6QMutex6unlockEv(void* self)
{
    static auto f = real<void (*)(void*)>("_ZN6QMutex6unlockEv");
    __tsan_release(self);
    f(self);
}

// bool QMutex::tryLock(int)
ZR_LOCK_API bool _ZN6QMutex7tryLockEi(void* self, int timeout)
{
    static auto f = real<bool (*)(void*, int)>("_ZN6QMutex7tryLockEi");
    return acquiredIf(f(self, timeout), self);
}

// void QBasicMutex::lockInternal(): the contended path of an inline lock.
ZR_LOCK_API void _ZN11QBasicMutex12lockInternalEv(void* self)
{
    static auto f = real<void (*)(void*)>("_ZN11QBasicMutex12lockInternalEv");
    f(self);
    __tsan_acquire(self);
}

// bool QBasicMutex::lockInternal(int)
ZR_LOCK_API bool _ZN11QBasicMutex12lockInternalEi(void* self, int timeout)
{
    static auto f = real<bool (*)(void*, int)>("_ZN11QBasicMutex12lockInternalEi");
    return acquiredIf(f(self, timeout), self);
}

// void QBasicMutex::unlockInternal()
ZR_LOCK_API void _ZN11QBasicMutex14unlockInternalEv(void* self)
{
    static auto f = real<void (*)(void*)>("_ZN11QBasicMutex14unlockInternalEv");
    __tsan_release(self);
    f(self);
}

// bool QWaitCondition::wait(QMutex*, unsigned long): lets the mutex go and
// takes it again.
ZR_LOCK_API bool _ZN14QWaitCondition4waitEP6QMutexm(void* self, void* mutex, unsigned long ms)
{
    static auto f = real<bool (*)(void*, void*, unsigned long)>("_ZN14QWaitCondition4waitEP6QMutexm");
    __tsan_release(mutex);
    const bool woken = f(self, mutex, ms);
    __tsan_acquire(mutex);
    return woken;
}

// bool QWaitCondition::wait(QMutex*, QDeadlineTimer)
ZR_LOCK_API bool _ZN14QWaitCondition4waitEP6QMutex14QDeadlineTimer(void* self, void* mutex, DeadlineArg deadline)
{
    static auto f = real<bool (*)(void*, void*, DeadlineArg)>("_ZN14QWaitCondition4waitEP6QMutex14QDeadlineTimer");
    __tsan_release(mutex);
    const bool woken = f(self, mutex, deadline);
    __tsan_acquire(mutex);
    return woken;
}

// QReadWriteLock: a read or a write lock acquires, an unlock releases.
ZR_LOCK_API void _ZN14QReadWriteLock11lockForReadEv(void* self)
{
    static auto f = real<void (*)(void*)>("_ZN14QReadWriteLock11lockForReadEv");
    f(self);
    __tsan_acquire(self);
}

ZR_LOCK_API void _ZN14QReadWriteLock12lockForWriteEv(void* self)
{
    static auto f = real<void (*)(void*)>("_ZN14QReadWriteLock12lockForWriteEv");
    f(self);
    __tsan_acquire(self);
}

ZR_LOCK_API bool _ZN14QReadWriteLock14tryLockForReadEv(void* self)
{
    static auto f = real<bool (*)(void*)>("_ZN14QReadWriteLock14tryLockForReadEv");
    return acquiredIf(f(self), self);
}

ZR_LOCK_API bool _ZN14QReadWriteLock14tryLockForReadEi(void* self, int timeout)
{
    static auto f = real<bool (*)(void*, int)>("_ZN14QReadWriteLock14tryLockForReadEi");
    return acquiredIf(f(self, timeout), self);
}

ZR_LOCK_API bool _ZN14QReadWriteLock15tryLockForWriteEv(void* self)
{
    static auto f = real<bool (*)(void*)>("_ZN14QReadWriteLock15tryLockForWriteEv");
    return acquiredIf(f(self), self);
}

ZR_LOCK_API bool _ZN14QReadWriteLock15tryLockForWriteEi(void* self, int timeout)
{
    static auto f = real<bool (*)(void*, int)>("_ZN14QReadWriteLock15tryLockForWriteEi");
    return acquiredIf(f(self, timeout), self);
}

ZR_LOCK_API void _ZN14QReadWriteLock6unlockEv(void* self)
{
    static auto f = real<void (*)(void*)>("_ZN14QReadWriteLock6unlockEv");
    __tsan_release(self);
    f(self);
}

// QSemaphore: a release hands over to the acquire that takes it.
ZR_LOCK_API void _ZN10QSemaphore7releaseEi(void* self, int n)
{
    static auto f = real<void (*)(void*, int)>("_ZN10QSemaphore7releaseEi");
    __tsan_release(self);
    f(self, n);
}

ZR_LOCK_API void _ZN10QSemaphore7acquireEi(void* self, int n)
{
    static auto f = real<void (*)(void*, int)>("_ZN10QSemaphore7acquireEi");
    f(self, n);
    __tsan_acquire(self);
}

ZR_LOCK_API bool _ZN10QSemaphore10tryAcquireEi(void* self, int n)
{
    static auto f = real<bool (*)(void*, int)>("_ZN10QSemaphore10tryAcquireEi");
    const bool taken = f(self, n);
    if (taken)
        __tsan_acquire(self);
    return taken;
}

ZR_LOCK_API bool _ZN10QSemaphore10tryAcquireEii(void* self, int n, int timeout)
{
    static auto f = real<bool (*)(void*, int, int)>("_ZN10QSemaphore10tryAcquireEii");
    const bool taken = f(self, n, timeout);
    if (taken)
        __tsan_acquire(self);
    return taken;
}

// void QMetaObject::activate(QObject*, const QMetaObject*, int, void**): the
// signal call of every moc-made signal. A queued connection copies the
// arguments into an event for the receiver's thread, through Qt's event queue,
// whose lock is inline in Qt. The sender is released once the call returned:
// a receiver that frees such events unread takes the sender first
// (handoff::take), and so sees the copies made here.
ZR_LOCK_API void _ZN11QMetaObject8activateEP7QObjectPKS_iPPv(void* sender, const void* meta, int index, void** argv)
{
    static auto f = real<void (*)(void*, const void*, int, void**)>("_ZN11QMetaObject8activateEP7QObjectPKS_iPPv");
    f(sender, meta, index, argv);
    __tsan_release(sender);
}

// A thread lowered for background work reads back, from the kernel, the idle
// I/O class wherever this kernel lets an unprivileged thread take it, and the
// lowest best-effort level otherwise; the thread that started it keeps its own.

#include "utils/backgroundwork.h"

#include <QtTest/QtTest>

#include <thread>

#ifdef Q_OS_LINUX
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace {

#ifdef Q_OS_LINUX
constexpr int kIoWhoProcess = 1;

int ioPriorityOfThisThread()
{
    return int(::syscall(SYS_ioprio_get, kIoWhoProcess, pid_t(::syscall(SYS_gettid))));
}

// Whether a thread of this process may take the idle class here (a probe
// thread of its own, which ends with the probe).
bool idleClassAllowed()
{
    bool allowed = false;
    std::thread probe([&] {
        allowed = ::syscall(SYS_ioprio_set, kIoWhoProcess, pid_t(::syscall(SYS_gettid)),
                            BackgroundWork::ioPriority(BackgroundWork::kIoClassIdle, 0))
                  == 0;
    });
    probe.join();
    return allowed;
}
#endif

} // namespace

class TestBackgroundWork : public QObject {
    Q_OBJECT
private slots:
    void theThreadReadsBackTheIdleClass();
};

void TestBackgroundWork::theThreadReadsBackTheIdleClass()
{
#ifndef Q_OS_LINUX
    QSKIP("I/O classes are Linux's");
#else
    const int callerBefore = ioPriorityOfThisThread();
    int set = 0;
    int readBack = 0;
    std::thread worker([&] {
        set = BackgroundWork::lowerThisThread();
        readBack = ioPriorityOfThisThread();
    });
    worker.join();
    QCOMPARE(readBack, set);
    const int expected = idleClassAllowed()
                             ? BackgroundWork::ioPriority(BackgroundWork::kIoClassIdle, 0)
                             : BackgroundWork::ioPriority(BackgroundWork::kIoClassBestEffort,
                                                          BackgroundWork::kIoBestEffortLowest);
    QCOMPARE(readBack >> BackgroundWork::kIoClassShift, expected >> BackgroundWork::kIoClassShift);
    QCOMPARE(readBack, expected);
    QCOMPARE(ioPriorityOfThisThread(), callerBefore);
#endif
}

QTEST_GUILESS_MAIN(TestBackgroundWork)
#include "tst_backgroundwork.moc"

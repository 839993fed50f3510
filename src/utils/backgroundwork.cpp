/*
 * Lowers the calling thread's processor and disk priority through Linux system calls, and does
 * nothing but return -1 elsewhere.
 */
#include "backgroundwork.h"

#include "utils/logcategories.h"

#include <QtCore/QDebug>
#include <QtCore/QtGlobal>

#ifdef Q_OS_LINUX
#include <cerrno>
#include <cstring>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

int BackgroundWork::lowerThisThread()
{
#ifdef Q_OS_LINUX
    // Linux keeps a nice value and an I/O priority per thread and ignores
    // QThread's priorities.
    constexpr int kIoWhoProcess = 1; // IOPRIO_WHO_PROCESS: a thread id
    const auto tid = pid_t(::syscall(SYS_gettid));
    // A refusal here is just logged and does not show in the return value.
    if (::setpriority(PRIO_PROCESS, id_t(tid), kNice) != 0)
        qCDebug(lcApp) << "BackgroundWork::lowerThisThread - nice kept:" << std::strerror(errno);
    // Tried from gentlest on, stopping at the first accepted: idle is 3 << 13 = 24576, best effort
    // (2 << 13) | 7 = 16391.
    for (const int priority : {ioPriority(kIoClassIdle, 0), ioPriority(kIoClassBestEffort, kIoBestEffortLowest)}) {
        if (::syscall(SYS_ioprio_set, kIoWhoProcess, tid, priority) == 0)
            return priority;
        qCDebug(lcApp) << "BackgroundWork::lowerThisThread - I/O priority" << priority << "refused:"
                       << std::strerror(errno);
    }
#endif
    return -1;
}

/*
 * Guards the election with two files in one folder: the block itself and a users file. open()
 * locks the block, asks the users file whether another process still has it open, gives the block
 * its size and maps it into memory; lock() and unlock() then bracket the callers' reads and writes
 * of the mapped bytes. The locks belong to the open descriptors, so the kernel drops them when a
 * process ends, even by a crash. A step that fails puts its text into m_error and returns false,
 * and whatever was opened before it stays with the object until the destructor.
 */
#include "instanceblock.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QStandardPaths>
#include <QtCore/QThread>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Opens (creating, owner-only) a plain file of this user, never through a link.
int openPrivateFile(const QString& path, QString* why)
{
    const QByteArray name = QFile::encodeName(path);
    // O_NOFOLLOW makes the open fail when the last part of the path is a link. O_CLOEXEC keeps the
    // descriptor out of programs this process starts: an inherited copy would hold the flock on
    // after this process has ended.
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        *why = QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        return -1;
    }
    // Checked on the open descriptor and not by path, so what is tested is the very file that will
    // be locked and mapped.
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
        *why = QStringLiteral("%1: not a plain file of this user").arg(path);
        ::close(fd);
        return -1;
    }
    return fd;
}

// flock with a bounded wait; another process holds the lock only for a few
// reads and writes of the block.
bool lockWithin(int fd, int operation, int waitMs)
{
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        // flock() knows no time limit, so the lock is asked for without blocking every 2 ms until
        // waitMs is over. It is tried once even when waitMs is 0.
        if (::flock(fd, operation | LOCK_NB) == 0)
            return true;
        if (errno != EWOULDBLOCK && errno != EINTR)
            return false;
        if (waited.elapsed() >= waitMs)
            return false;
        QThread::msleep(2);
    }
}

} // namespace

InstanceBlock::InstanceBlock(const QString& folder, const QString& name, int size)
    : m_path(folder + QLatin1Char('/') + name + QStringLiteral(".block"))
    , m_usersPath(folder + QLatin1Char('/') + name + QStringLiteral(".users"))
    , m_size(size)
{
}

InstanceBlock::~InstanceBlock()
{
    if (m_data)
        ::munmap(m_data, static_cast<size_t>(m_size));
    // Closing drops this process's locks, the shared one on the users file last.
    if (m_fd >= 0)
        ::close(m_fd);
    if (m_usersFd >= 0)
        ::close(m_usersFd);
}

bool InstanceBlock::fail(const QString& what)
{
    m_error = what;
    return false;
}

QString InstanceBlock::privateRuntimeFolder(QString* why)
{
    QString reason;
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    struct stat st;
    // lstat() looks at the entry itself, so a link is refused even when it leads to a proper
    // folder. The mask 077 keeps the bits of group and others: 0700 leaves 0 and passes, 0750
    // leaves 050 and is refused.
    if (folder.isEmpty())
        reason = QStringLiteral("no runtime folder");
    else if (::lstat(QFile::encodeName(folder).constData(), &st) != 0)
        reason = QStringLiteral("%1: %2").arg(folder, QString::fromLocal8Bit(std::strerror(errno)));
    else if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & 077) != 0)
        reason = QStringLiteral("%1 is not a folder of this user closed to others").arg(folder);
    if (why)
        *why = reason;
    return reason.isEmpty() ? folder : QString();
}

bool InstanceBlock::open(bool* fresh, int lockWaitMs)
{
    QString why;
    m_fd = openPrivateFile(m_path, &why);
    if (m_fd < 0)
        return fail(why);
    m_usersFd = openPrivateFile(m_usersPath, &why);
    if (m_usersFd < 0)
        return fail(why);
    if (!lock(lockWaitMs))
        return false;

    // Under the block's lock nobody else probes, so no shared lock held means
    // no other process has the block open.
    *fresh = ::flock(m_usersFd, LOCK_EX | LOCK_NB) == 0;
    // Turns the exclusive lock of a fresh opening into a shared one, or takes the shared one
    // beside other users. It is kept until the descriptor closes, and it is what makes the
    // exclusive probe of a later process fail.
    if (!lockWithin(m_usersFd, LOCK_SH, lockWaitMs))
        return fail(QStringLiteral("%1: cannot be shared").arg(m_usersPath));

    struct stat st;
    if (::fstat(m_fd, &st) != 0)
        return fail(QStringLiteral("%1: %2").arg(m_path, QString::fromLocal8Bit(std::strerror(errno))));
    // Cut to nothing first, so that the growth below fills the block with zeros; setting the size
    // alone would keep the old bytes.
    if (*fresh && ::ftruncate(m_fd, 0) != 0)
        return fail(QStringLiteral("%1: %2").arg(m_path, QString::fromLocal8Bit(std::strerror(errno))));
    // A short file is grown even when others use it, because touching mapped pages beyond the end
    // of a file raises SIGBUS.
    if ((*fresh || st.st_size < m_size) && ::ftruncate(m_fd, m_size) != 0)
        return fail(QStringLiteral("%1: %2").arg(m_path, QString::fromLocal8Bit(std::strerror(errno))));
    void* mapped = ::mmap(nullptr, static_cast<size_t>(m_size), PROT_READ | PROT_WRITE, MAP_SHARED, m_fd, 0);
    if (mapped == MAP_FAILED)
        return fail(QStringLiteral("%1: %2").arg(m_path, QString::fromLocal8Bit(std::strerror(errno))));
    m_data = mapped;
    return true;
}

bool InstanceBlock::lock(int lockWaitMs)
{
    // The lock is not counted: a second lock() succeeds at once, and a single unlock() gives it
    // up. open() has already taken it when it returns true.
    if (m_locked)
        return true;
    if (m_fd < 0 || !lockWithin(m_fd, LOCK_EX, lockWaitMs))
        return fail(QStringLiteral("%1: not locked within %2 ms").arg(m_path).arg(lockWaitMs));
    m_locked = true;
    return true;
}

bool InstanceBlock::unlock()
{
    if (!m_locked)
        return fail(QStringLiteral("%1: not locked").arg(m_path));
    if (::flock(m_fd, LOCK_UN) != 0)
        return fail(QStringLiteral("%1: %2").arg(m_path, QString::fromLocal8Bit(std::strerror(errno))));
    m_locked = false;
    return true;
}

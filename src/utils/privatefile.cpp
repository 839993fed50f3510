#include "privatefile.h"

#include "ownfolders.h"

#include <QtCore/QFile>

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace {

// What a read asks for first where the file's size is not known.
constexpr qint64 kFirstRead = 64 * 1024;

bool writeAll(int fd, const char* data, qint64 size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= n;
    }
    return true;
}

} // namespace

bool PrivateFile::isRegular(const QString& path, struct stat* st)
{
    struct stat own {};
    struct stat* at = st ? st : &own;
    const OwnFolders::Place file = OwnFolders::place(path);
    return ::fstatat(file.dir, file.name.constData(), at, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(at->st_mode);
}

bool PrivateFile::entryOf(const QString& path, struct stat& st)
{
    const OwnFolders::Place file = OwnFolders::place(path);
    return ::fstatat(file.dir, file.name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

int PrivateFile::openRead(const QString& path)
{
    const OwnFolders::Place file = OwnFolders::place(path);
    return openReadAt(file.dir, file.name);
}

int PrivateFile::openReadAt(int dirFd, const QByteArray& name)
{
    struct stat looked {};
    if (::fstatat(dirFd, name.constData(), &looked, AT_SYMLINK_NOFOLLOW) != 0)
        return -1;
    if (!S_ISREG(looked.st_mode)) {
        errno = S_ISLNK(looked.st_mode) ? ELOOP : EINVAL;
        return -1;
    }
    // Not blocking, in case a FIFO took the file's place since the look.
    const int fd = ::openat(dirFd, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_dev != looked.st_dev ||
        opened.st_ino != looked.st_ino) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

namespace {

// Up to max bytes from the start of fd, which it closes: the buffer grows
// with what is read, never to max at once for a small file.
bool readAndClose(int fd, qint64 max, QByteArray& out)
{
    struct stat st {};
    const qint64 hint = ::fstat(fd, &st) == 0 ? qint64(st.st_size) + 1 : kFirstRead;
    QByteArray data(int(qBound<qint64>(0, hint, max)), Qt::Uninitialized);
    qint64 got = 0;
    bool ok = true;
    while (got < max) {
        if (got == data.size())
            data.resize(int(qMin(max, qMax<qint64>(kFirstRead, got * 2))));
        const ssize_t n = ::read(fd, data.data() + got, size_t(data.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        got += n;
    }
    ::close(fd);
    if (ok)
        out = data.left(int(got));
    return ok;
}

} // namespace

bool PrivateFile::read(const QString& path, qint64 max, QByteArray& out)
{
    out.clear();
    const int fd = openRead(path);
    return fd >= 0 && readAndClose(fd, max, out);
}

bool PrivateFile::readOwn(const QString& path, qint64 max, QByteArray& out)
{
    const OwnFolders::Place file = OwnFolders::place(path);
    return readOwnAt(file.dir, file.name, max, out);
}

bool PrivateFile::readOwnAt(int dirFd, const QByteArray& name, qint64 max, QByteArray& out)
{
    out.clear();
    const int fd = openReadAt(dirFd, name);
    struct stat st {};
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !isOwn(st))) {
        ::close(fd);
        errno = EINVAL;
        return false;
    }
    return fd >= 0 && readAndClose(fd, max, out);
}

namespace {

int createFileAt(const OwnFolders::Place& file, mode_t mode, int access)
{
    // A file made here, never one a name there pointed at.
    if (::unlinkat(file.dir, file.name.constData(), 0) != 0 && errno != ENOENT)
        return -1;
    return ::openat(file.dir, file.name.constData(), access | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
}

bool writeFileAt(const OwnFolders::Place& file, const QByteArray& text)
{
    const int fd = createFileAt(file, 0600, O_WRONLY);
    if (fd < 0)
        return false;
    const bool written = writeAll(fd, text.constData(), text.size());
    if (::close(fd) == 0 && written)
        return true;
    ::unlinkat(file.dir, file.name.constData(), 0);
    return false;
}

} // namespace

int PrivateFile::create(const QString& path, mode_t mode, int access)
{
    return createFileAt(OwnFolders::place(path), mode, access);
}

int PrivateFile::openOwn(const QString& path, int flags, mode_t mode)
{
    const OwnFolders::Place file = OwnFolders::place(path);
    // Not blocking: a FIFO there is refused below, never waited on.
    const int fd = ::openat(file.dir, file.name.constData(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, mode);
    if (fd < 0)
        return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1 || st.st_uid != ::geteuid()) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

bool PrivateFile::write(const QString& path, const QByteArray& text)
{
    return writeFileAt(OwnFolders::place(path), text);
}

QString PrivateFile::sidePath(const QString& path)
{
    return path + QStringLiteral(".new");
}

bool PrivateFile::replace(const QString& path, const QByteArray& text)
{
    const OwnFolders::Place file = OwnFolders::place(path);
    const OwnFolders::Place side = OwnFolders::place(sidePath(path));
    // A rename replaces the name itself, a link there too, never what it names.
    if (writeFileAt(side, text) && ::renameat(side.dir, side.name.constData(), file.dir, file.name.constData()) == 0)
        return true;
    // The old text stays: a disk too full for the new one must not take the
    // last good one with it (a kept digest still names bytes the file holds).
    ::unlinkat(side.dir, side.name.constData(), 0);
    return false;
}

namespace {

bool removeEntry(const OwnFolders::Place& file, bool keepRegular)
{
    struct stat st {};
    const char* name = file.name.constData();
    if (::fstatat(file.dir, name, &st, AT_SYMLINK_NOFOLLOW) != 0 || (keepRegular && S_ISREG(st.st_mode)))
        return true;
    if (!S_ISDIR(st.st_mode))
        return ::unlinkat(file.dir, name, 0) == 0 || errno == ENOENT;
    // Only an empty folder goes (rmdir refuses any other), and only one of
    // this user's: what someone else put there is theirs to remove.
    return st.st_uid == ::geteuid() && (::unlinkat(file.dir, name, AT_REMOVEDIR) == 0 || errno == ENOENT);
}

} // namespace

bool PrivateFile::removeUnlessRegular(const QString& path)
{
    return removeEntry(OwnFolders::place(path), true);
}

bool PrivateFile::clearPlace(const QString& path)
{
    return removeEntry(OwnFolders::place(path), false);
}

namespace {

// Where a name's bytes are set aside, beside it: this many tries at a name
// not taken yet.
constexpr int kAsideTries = 100;

#ifdef O_PATH
constexpr int kLookOnly = O_PATH;
#else
constexpr int kLookOnly = O_RDONLY | O_NONBLOCK;
#endif

bool holdsOwnBytes(const struct stat& st)
{
    return S_ISDIR(st.st_mode) || (S_ISREG(st.st_mode) && st.st_nlink == 1);
}

} // namespace

int PrivateFile::lookAt(int dirFd, const QByteArray& name, struct stat& st)
{
    const int fd = ::openat(dirFd, name.constData(), kLookOnly | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return -1;
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool PrivateFile::isOwn(const struct stat& st)
{
    return S_ISREG(st.st_mode) && st.st_nlink == 1 && st.st_uid == ::geteuid();
}

bool PrivateFile::narrow(int dirFd, const QByteArray& name, int lookFd, mode_t mode)
{
    // A descriptor for looking only changes no rights itself: the system's
    // name of the very file it holds does.
    char self[64];
    std::snprintf(self, sizeof self, "/proc/self/fd/%d", lookFd);
    if (::chmod(self, mode) == 0)
        return true;
    // A process whose user changed may not use those names: by the file's
    // name, while it still is the regular file looked at.
    struct stat looked {};
    struct stat now {};
    if (::fstat(lookFd, &looked) != 0 || ::fstatat(dirFd, name.constData(), &now, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(now.st_mode) || now.st_dev != looked.st_dev || now.st_ino != looked.st_ino)
        return false;
    return ::fchmodat(dirFd, name.constData(), mode, 0) == 0;
}

bool PrivateFile::setAside(int dirFd, const QByteArray& name, const struct stat& st, QByteArray* aside)
{
    if (!holdsOwnBytes(st))
        return ::unlinkat(dirFd, name.constData(), 0) == 0 || errno == ENOENT;
    for (int n = 1; n <= kAsideTries; ++n) {
        const QByteArray to = name + ".aside-" + QByteArray::number(n);
        struct stat taken {};
        if (::fstatat(dirFd, to.constData(), &taken, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT)
            continue;
        if (::renameat(dirFd, name.constData(), dirFd, to.constData()) == 0) {
            if (aside)
                *aside = to;
            return true;
        }
        if (errno != EEXIST && errno != ENOTEMPTY)
            return false;
    }
    return false;
}

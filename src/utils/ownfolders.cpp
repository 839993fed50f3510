#include "ownfolders.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QHash>
#include <QtCore/QReadWriteLock>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct HeldFolders {
    QReadWriteLock lock;
    QHash<QString, int> folders;
};

HeldFolders& heldFolders()
{
    // Never destroyed: the descriptors live as long as the process.
    static HeldFolders* const h = new HeldFolders;
    return *h;
}

bool isPlainEntryName(const QByteArray& name)
{
    return !name.isEmpty() && name != "." && name != ".." && !name.contains('/');
}

// The folder name in parent as a folder of this user's, made owner-only when
// missing; a link, a FIFO or a socket there goes first (never what it names).
int makeFolderAt(int parent, const QByteArray& name, PrivateFolder::Outcome& outcome)
{
    outcome = PrivateFolder::Outcome::Own;
    struct stat st {};
    if (::fstatat(parent, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISREG(st.st_mode))
            return -1;
        if (!S_ISDIR(st.st_mode)) {
            if (::unlinkat(parent, name.constData(), 0) != 0 && errno != ENOENT)
                return -1;
            outcome = PrivateFolder::Outcome::Replaced;
        }
    } else if (errno != ENOENT) {
        return -1;
    } else {
        outcome = PrivateFolder::Outcome::Made;
    }
    if (outcome != PrivateFolder::Outcome::Own && ::mkdirat(parent, name.constData(), 0700) != 0 && errno != EEXIST)
        return -1;
    return ::openat(parent, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// The folder at path, made as PrivateFolder::make makes it, then opened
// without following a link.
int makeFolderByPath(const QString& path, bool narrow, PrivateFolder::Outcome& outcome)
{
    outcome = PrivateFolder::make(path, narrow);
    if (outcome == PrivateFolder::Outcome::Refused)
        return -1;
    return ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// fd when it is a folder of this user's (narrowed to owner-only when asked), else -1.
int keepFolderIfOwn(int fd, bool narrow)
{
    struct stat st {};
    if (fd < 0)
        return -1;
    if (::fstat(fd, &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) {
        ::close(fd);
        errno = EPERM;
        return -1;
    }
    if (narrow && (st.st_mode & 077))
        ::fchmod(fd, st.st_mode & 0700);
    return fd;
}

enum class Kept { Yes, NotOwn, Again };

// What becomes of a held folder: kept while it is this user's and nothing
// else of this user's took its place (a folder mounted there, one made anew
// after it was removed) nor its name is left empty; a link or anything else
// at its name changes nothing.
// Looked at by the parent's held descriptor where there is one.
Kept keptAs(int fd, int parent, const QByteArray& name, const QString& path)
{
    struct stat held {};
    if (::fstat(fd, &held) != 0 || held.st_nlink == 0)
        return Kept::Again;
    if (held.st_uid != ::geteuid())
        return Kept::NotOwn;
    struct stat now {};
    const bool looked = parent >= 0 ? ::fstatat(parent, name.constData(), &now, AT_SYMLINK_NOFOLLOW) == 0
                                    : ::lstat(QFile::encodeName(path).constData(), &now) == 0;
    // Nothing at its name: the folder went elsewhere and is made anew here.
    if (!looked)
        return errno == ENOENT ? Kept::Again : Kept::Yes;
    if (S_ISDIR(now.st_mode) && now.st_uid == ::geteuid() && (now.st_dev != held.st_dev || now.st_ino != held.st_ino))
        return Kept::Again;
    return Kept::Yes;
}

} // namespace

int OwnFolders::hold(const QString& path, PrivateFolder::Outcome* outcome, bool narrow)
{
    const QString key = QDir::cleanPath(path);
    const int slash = key.lastIndexOf(QLatin1Char('/'));
    const QString parentPath = slash > 0 ? key.left(slash) : QString();
    const QByteArray name = QFile::encodeName(key.mid(slash + 1));
    // Below a held folder: by its descriptor, so that a link swapped in at
    // any folder above redirects nothing.
    const int parent =
        !parentPath.isEmpty() && isPlainEntryName(name) && find(parentPath) >= 0 ? hold(parentPath) : -1;
    PrivateFolder::Outcome found = PrivateFolder::Outcome::Own;
    HeldFolders& h = heldFolders();
    QWriteLocker lock(&h.lock);
    int fd = h.folders.value(key, -1);
    const Kept kept = fd >= 0 ? keptAs(fd, parent, name, key) : Kept::Again;
    if (kept == Kept::Yes) {
        struct stat st {};
        if (narrow && ::fstat(fd, &st) == 0 && (st.st_mode & 077))
            ::fchmod(fd, st.st_mode & 0700);
    } else if (kept == Kept::NotOwn) {
        // Another user's now: no longer the client's door (it stays open for
        // an operation that may still hold it).
        h.folders.remove(key);
        fd = -1;
        found = PrivateFolder::Outcome::Refused;
    } else {
        fd = parent >= 0 ? makeFolderAt(parent, name, found) : makeFolderByPath(key, narrow, found);
        fd = keepFolderIfOwn(fd, narrow);
        if (fd < 0)
            found = PrivateFolder::Outcome::Refused;
        else
            // A descriptor held before stays open: a file operation may still use it.
            h.folders.insert(key, fd);
    }
    if (outcome)
        *outcome = found;
    return fd;
}

bool OwnFolders::isAtItsPath(const QString& path)
{
    const QString key = QDir::cleanPath(path);
    const int fd = find(key);
    const int slash = key.lastIndexOf(QLatin1Char('/'));
    const int parent = slash > 0 ? find(key.left(slash)) : -1;
    const QByteArray name = QFile::encodeName(key.mid(slash + 1));
    struct stat held {};
    struct stat now {};
    if (fd < 0 || ::fstat(fd, &held) != 0)
        return false;
    const bool looked = parent >= 0 && isPlainEntryName(name)
                            ? ::fstatat(parent, name.constData(), &now, AT_SYMLINK_NOFOLLOW) == 0
                            : ::lstat(QFile::encodeName(key).constData(), &now) == 0;
    return looked && S_ISDIR(now.st_mode) && now.st_dev == held.st_dev && now.st_ino == held.st_ino;
}

int OwnFolders::find(const QString& folder)
{
    HeldFolders& h = heldFolders();
    QReadLocker lock(&h.lock);
    return h.folders.value(folder, -1);
}

QString OwnFolders::byDescriptor(const QString& folder)
{
    const int fd = find(QDir::cleanPath(folder));
    if (fd < 0)
        return QString();
    const QString path = QStringLiteral("/proc/self/fd/%1").arg(fd);
    // Only where the name leads to the very folder held.
    struct stat held {};
    struct stat named {};
    if (::fstat(fd, &held) != 0 || ::stat(QFile::encodeName(path).constData(), &named) != 0
        || held.st_dev != named.st_dev || held.st_ino != named.st_ino)
        return QString();
    return path;
}

bool OwnFolders::Place::held() const
{
    return dir != AT_FDCWD;
}

OwnFolders::Place OwnFolders::place(const QString& path)
{
    Place at;
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash > 0) {
        at.dir = find(path.left(slash));
        if (at.dir >= 0) {
            at.name = QFile::encodeName(path.mid(slash + 1));
            if (isPlainEntryName(at.name))
                return at;
        }
    }
    at.dir = AT_FDCWD;
    at.name = QFile::encodeName(path);
    return at;
}

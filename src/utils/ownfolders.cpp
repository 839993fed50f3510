#include "ownfolders.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QHash>
#include <QtCore/QReadWriteLock>

#include <cerrno>

#include <dirent.h>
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

// The folder at path, which has no held folder above it (the data folder):
// made owner-only when nothing is at its name, else opened as it is, never
// through a link. What is at the name is the user's and is never removed or
// replaced: a link, a file or anything else there refuses it.
int makeFolderByPath(const QString& path, PrivateFolder::Outcome& outcome)
{
    const QByteArray native = QFile::encodeName(path);
    const QString parent = QFileInfo(path).path();
    if (!QFileInfo::exists(parent))
        QDir().mkpath(parent);
    outcome = PrivateFolder::Outcome::Made;
    if (::mkdir(native.constData(), 0700) != 0) {
        if (errno != EEXIST)
            return -1;
        outcome = PrivateFolder::Outcome::Own;
    }
    return ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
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
    const bool below = !parentPath.isEmpty() && isPlainEntryName(name) && find(parentPath) >= 0;
    const int parent = below ? hold(parentPath) : -1;
    PrivateFolder::Outcome found = PrivateFolder::Outcome::Own;
    // A held folder that can no longer be had is no way to the ones below it:
    // none is made or held by its path.
    if (below && parent < 0) {
        if (outcome)
            *outcome = PrivateFolder::Outcome::Refused;
        return -1;
    }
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
        fd = parent >= 0 ? makeFolderAt(parent, name, found) : makeFolderByPath(key, found);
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

QString OwnFolders::heldAbove(const QString& folder)
{
    HeldFolders& h = heldFolders();
    QReadLocker lock(&h.lock);
    for (QString at = QDir::cleanPath(folder); at.startsWith(QLatin1Char('/'));) {
        if (h.folders.contains(at))
            return at;
        const int slash = at.lastIndexOf(QLatin1Char('/'));
        if (slash <= 0)
            break;
        at = at.left(slash);
    }
    return QString();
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

bool OwnFolders::Place::held() const
{
    return dir >= 0;
}

bool OwnFolders::Place::refused() const
{
    return dir == -1;
}

OwnFolders::Place OwnFolders::place(const QString& path)
{
    Place at;
    if (!path.startsWith(QLatin1Char('/'))) {
        at.dir = AT_FDCWD;
        at.name = QFile::encodeName(path);
        return at;
    }
    const QString file = QDir::cleanPath(path);
    const int slash = file.lastIndexOf(QLatin1Char('/'));
    const QString folder = slash > 0 ? file.left(slash) : QStringLiteral("/");
    HeldFolders& h = heldFolders();
    QReadLocker lock(&h.lock);
    const int held = h.folders.value(folder, -1);
    if (held >= 0) {
        const QByteArray name = QFile::encodeName(file.mid(slash + 1));
        if (isPlainEntryName(name)) {
            at.dir = held;
            at.name = name;
        }
        return at;
    }
    // Inside a held folder, a folder the client did not hold: its path is no
    // way in (a link may have taken any name below the held one).
    for (QString up = folder; up.lastIndexOf(QLatin1Char('/')) > 0;) {
        up = up.left(up.lastIndexOf(QLatin1Char('/')));
        if (h.folders.contains(up))
            return at;
    }
    at.dir = AT_FDCWD;
    at.name = QFile::encodeName(path);
    return at;
}

namespace {

// Folders climbed at most from a held folder to the root.
constexpr int kMaxDepth = 256;

bool sameEntry(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether path, links followed, is the folder fd holds.
bool leadsTo(const QString& path, int fd)
{
    struct stat held {};
    struct stat named {};
    return ::fstat(fd, &held) == 0 && ::stat(QFile::encodeName(path).constData(), &named) == 0 &&
           sameEntry(held, named);
}

// The name of the folder st in the folder up (one of its entries, looked at
// without following a link), or an empty one.
QByteArray nameIn(int up, const struct stat& st)
{
    QByteArray found;
    const int listed = ::fcntl(up, F_DUPFD_CLOEXEC, 0);
    DIR* dir = listed < 0 ? nullptr : ::fdopendir(listed);
    if (!dir) {
        if (listed >= 0)
            ::close(listed);
        return found;
    }
    ::rewinddir(dir);
    while (const struct dirent* entry = ::readdir(dir)) {
        struct stat looked {};
        if (qstrcmp(entry->d_name, ".") != 0 && qstrcmp(entry->d_name, "..") != 0 &&
            ::fstatat(up, entry->d_name, &looked, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(looked.st_mode) &&
            sameEntry(looked, st)) {
            found = QByteArray(entry->d_name);
            break;
        }
    }
    ::closedir(dir);
    return found;
}

// The path of the folder fd as its names give it now, found from the
// descriptor one folder up at a time (as getcwd does without /proc); empty
// where it has none (it was removed) or a folder above cannot be read.
QString pathFound(int fd)
{
    struct stat root {};
    if (::stat("/", &root) != 0)
        return QString();
    QByteArray path;
    int at = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    for (int depth = 0; depth < kMaxDepth && at >= 0; ++depth) {
        struct stat st {};
        if (::fstat(at, &st) != 0 || st.st_nlink == 0)
            break;
        if (sameEntry(st, root)) {
            ::close(at);
            return path.isEmpty() ? QStringLiteral("/") : QFile::decodeName(path);
        }
        const int up = ::openat(at, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(at);
        at = up;
        const QByteArray name = up >= 0 ? nameIn(up, st) : QByteArray();
        if (name.isEmpty())
            break;
        path.prepend('/' + name);
    }
    if (at >= 0)
        ::close(at);
    return QString();
}

} // namespace

namespace {

// The name by which a by-name open reaches the held folder fd now: by the
// descriptor where the system names it so, else by its path as found from
// it; checked to lead to it, or empty.
QString heldFolderName(int fd)
{
    const QString byFd = QStringLiteral("/proc/self/fd/%1").arg(fd);
    if (leadsTo(byFd, fd))
        return byFd;
    const QString found = pathFound(fd);
    return !found.isEmpty() && leadsTo(found, fd) ? found : QString();
}

} // namespace

QString OwnFolders::openName(const QString& path)
{
    const int folder = path.startsWith(QLatin1Char('/')) ? find(QDir::cleanPath(path)) : -1;
    if (folder >= 0)
        return heldFolderName(folder);
    const Place at = place(path);
    if (!at.held())
        return at.refused() ? QString() : path;
    const QString held = heldFolderName(at.dir);
    if (held.isEmpty())
        return QString();
    return (held == QLatin1String("/") ? QString() : held) + QLatin1Char('/') + QFile::decodeName(at.name);
}

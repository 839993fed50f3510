/*
 * Makes, opens, lists and clears folders of the current user through file descriptors, so that
 * work stays in the folder once opened even if its path comes to name another. open walks down
 * from a held folder or the root one name at a time, with openOwnAt checking each step. removeOwn
 * and renameOwn first put the names through isOwnName, then take the folder's descriptor from
 * OwnFolders or, failing that, from open, and act relative to it. entries, remove and filesSize
 * use a descriptor that the caller opened and leave it open.
 */
#include "privatefolder.h"

#include "ownfolders.h"
#include "privatefile.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QStringList>

#include <cerrno>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The folder name in the folder at, never through a link, and only one of
// this user's.
int openOwnAt(int at, const QByteArray& name)
{
    // O_NOFOLLOW refuses a link only in the last part of name; links in earlier parts are still
    // followed, which is why open passes single names below its start.
    const int fd = ::openat(at, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_uid != ::geteuid()) {
        ::close(fd);
        // Set after close, which may change errno itself; removeOwn tells a missing folder from a
        // refused one by this value.
        errno = EPERM;
        return -1;
    }
    return fd;
}

PrivateFolder::Outcome existing(const QByteArray& native, bool narrow)
{
    const int fd = openOwnAt(AT_FDCWD, native);
    if (fd < 0)
        return PrivateFolder::Outcome::Refused;
    struct stat st {};
    // Narrowed through the descriptor: the folder looked at is the one changed.
    if (narrow && ::fstat(fd, &st) == 0 && (st.st_mode & 077))
        ::fchmod(fd, st.st_mode & 0700);
    ::close(fd);
    return PrivateFolder::Outcome::Own;
}

// A single name in a folder (never "", ".", ".." nor a path) that own calls the caller's.
bool isOwnName(const QString& name, const PrivateFolder::OwnName& own)
{
    // own comes last, so the caller's function sees only names that can stand for a file directly
    // in the folder.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && own(name);
}

} // namespace

PrivateFolder::Descriptor::~Descriptor()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void PrivateFolder::Descriptor::reset(int fd)
{
    // Passing the descriptor already held must not close it; reset(-1) closes it and holds none.
    if (m_fd >= 0 && m_fd != fd)
        ::close(m_fd);
    m_fd = fd;
}

PrivateFolder::Outcome PrivateFolder::make(const QString& path, bool narrow)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    if (::lstat(native.constData(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            return existing(native, narrow);
        // A link, a FIFO or a socket holds no one's data: the name goes; a
        // regular file may be someone's and stays.
        if (S_ISREG(st.st_mode) || !PrivateFile::removeUnlessRegular(path))
            return Outcome::Refused;
        // mkdir follows no link and takes over nothing that exists, so a name taken again since
        // the removal ends in Refused.
        return ::mkdir(native.constData(), 0700) == 0 ? Outcome::Replaced : Outcome::Refused;
    }
    // errno is still lstat's here, as the branch above returns on every path. Only a missing name
    // goes on to be made.
    if (errno != ENOENT)
        return Outcome::Refused;
    const QString parent = QFileInfo(path).path();
    // The result of mkpath needs no check: with the parent still missing, the mkdir below fails
    // and the outcome is Refused.
    if (!QFileInfo::exists(parent))
        QDir().mkpath(parent);
    if (::mkdir(native.constData(), 0700) == 0)
        return Outcome::Made;
    // EEXIST means that something took the name after the lstat above, perhaps another process
    // making the same folder. errno is compared first because isOwn makes calls that may change
    // it.
    return errno == EEXIST && isOwn(path) ? Outcome::Own : Outcome::Refused;
}

bool PrivateFolder::isOwn(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
           st.st_uid == ::geteuid();
}

int PrivateFolder::open(const QString& root, const QString& path)
{
    const QString top = QDir::cleanPath(root);
    const QString folder = QDir::cleanPath(path);
    // A held folder is the one the client made, whatever link holds its name
    // now (held again where it was removed, or a folder of this user's took
    // its place); one below a held folder is reached from that folder's
    // descriptor, never by its path (a link may have taken any name there).
    const QString above = OwnFolders::heldAbove(folder);
    const int held = above.isEmpty() ? -1 : OwnFolders::hold(above);
    if (!above.isEmpty() && held < 0)
        return -1;
    QStringList below;
    QString start = folder;
    // The added "/" keeps "/a/database" from counting as below "/a/data". A folder equal to top is
    // not below it either and is opened directly.
    if (held >= 0 || (!top.isEmpty() && folder.startsWith(top + QLatin1Char('/')))) {
        start = held >= 0 ? above : top;
        // With start "/a/data" and folder "/a/data/logs/x", mid(8) gives "logs/x" and so the steps
        // "logs" and "x". Where start is folder itself nothing is left and the loop does not run.
        below = folder.mid(start.size() + 1).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    }
    // The held descriptor is duplicated because the caller closes what open returns, while the
    // held one must stay open.
    int fd = held >= 0 ? ::fcntl(held, F_DUPFD_CLOEXEC, 0) : openOwnAt(AT_FDCWD, QFile::encodeName(start));
    for (const QString& name : qAsConst(below)) {
        if (fd < 0)
            break;
        const int next = openOwnAt(fd, QFile::encodeName(name));
        ::close(fd);
        fd = next;
    }
    return fd;
}

QVector<PrivateFolder::Entry> PrivateFolder::entries(int fd)
{
    QVector<Entry> out;
    // A descriptor of its own for the listing, which closedir closes.
    const int listed = fd < 0 ? -1 : ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    // fdopendir takes the descriptor over only when it succeeds; after a failure it is still to be
    // closed here.
    DIR* dir = listed < 0 ? nullptr : ::fdopendir(listed);
    if (!dir) {
        if (listed >= 0)
            ::close(listed);
        return out;
    }
    ::rewinddir(dir);
    // The duplicate shares its read position with fd, so without the rewind a second listing of
    // the same fd would begin where the last one ended.
    while (const struct dirent* entry = ::readdir(dir)) {
        Entry e;
        // The raw bytes are kept for remove, since a name that does not decode cleanly might not
        // encode back to the same bytes.
        e.native = QByteArray(entry->d_name);
        if (e.native == "." || e.native == ".." ||
            ::fstatat(fd, entry->d_name, &e.st, AT_SYMLINK_NOFOLLOW) != 0 || S_ISDIR(e.st.st_mode))
            continue;
        e.name = QFile::decodeName(e.native);
        out.append(e);
    }
    ::closedir(dir);
    return out;
}

bool PrivateFolder::remove(int fd, const Entry& entry)
{
    // With flags 0 unlinkat removes no directory. A name that has already gone counts as removed.
    return ::unlinkat(fd, entry.native.constData(), 0) == 0 || errno == ENOENT;
}

bool PrivateFolder::removeOwn(const QString& root, const QString& path, const OwnName& own)
{
    const QFileInfo file(path);
    return removeOwn(root, file.path(), QStringList{file.fileName()}, own);
}

bool PrivateFolder::removeOwn(const QString& root, const QString& folder, const QStringList& names,
                              const OwnName& own)
{
    // All names are checked before the first is removed, so one refused name leaves the folder
    // untouched.
    for (const QString& name : names) {
        if (!isOwnName(name, own))
            return false;
    }
    // A held folder's own descriptor, without a walk from root.
    const int held = OwnFolders::find(QDir::cleanPath(folder));
    // Only a descriptor from open is given to opened, which closes it on return; the one from find
    // is merely borrowed.
    const Descriptor opened(held >= 0 ? -1 : open(root, folder));
    const int at = held >= 0 ? held : opened.get();
    // A missing folder holds none of the names, so ENOENT counts as success.
    if (at < 0)
        return errno == ENOENT;
    bool gone = true;
    // gone stands last so that a failure does not stop the later removals: if the second of three
    // names fails, the third is still tried and the result is false.
    for (const QString& name : names)
        gone = (::unlinkat(at, QFile::encodeName(name).constData(), 0) == 0 || errno == ENOENT) && gone;
    return gone;
}

bool PrivateFolder::renameOwn(const QString& root, const QString& from, const QString& to, const OwnName& own)
{
    const QFileInfo source(from);
    const QFileInfo target(to);
    if (!isOwnName(source.fileName(), own) || !isOwnName(target.fileName(), own))
        return false;
    const QString fromFolder = QDir::cleanPath(source.path());
    const QString toFolder = QDir::cleanPath(target.path());
    const int heldFrom = OwnFolders::find(fromFolder);
    const int heldTo = OwnFolders::find(toFolder);
    const Descriptor in(heldFrom >= 0 ? -1 : open(root, fromFolder));
    const bool across = fromFolder != toFolder;
    const Descriptor into(heldTo >= 0 || !across ? -1 : open(root, toFolder));
    const int fromFd = heldFrom >= 0 ? heldFrom : in.get();
    // Within one folder the source's descriptor serves for both ends, and the folder is opened at
    // most once.
    const int intoFd = heldTo >= 0 ? heldTo : across ? into.get() : fromFd;
    // An existing target file is replaced in one step; a rename between file systems fails and
    // gives false.
    return fromFd >= 0 && intoFd >= 0 &&
           ::renameat(fromFd, QFile::encodeName(source.fileName()).constData(), intoFd,
                      QFile::encodeName(target.fileName()).constData()) == 0;
}

// Adds up one folder and calls itself for those below with depth less one. With depth 1, 10 bytes
// in fd, 20 in a subfolder and 30 one level further down give 30, as the last level is not
// entered.
qint64 PrivateFolder::filesSize(int fd, int depth, const std::atomic<bool>* stop)
{
    const int listed = fd < 0 ? -1 : ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    DIR* dir = listed < 0 ? nullptr : ::fdopendir(listed);
    if (!dir) {
        if (listed >= 0)
            ::close(listed);
        return 0;
    }
    ::rewinddir(dir);
    qint64 total = 0;
    while (const struct dirent* entry = ::readdir(dir)) {
        // A stop at any level ends the levels above at their next entry, and the sum so far is
        // returned as a partial size.
        if (stop && stop->load())
            break;
        struct stat st {};
        if (qstrcmp(entry->d_name, ".") == 0 || qstrcmp(entry->d_name, "..") == 0 ||
            ::fstatat(fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (S_ISREG(st.st_mode)) {
            total += qint64(st.st_size);
        } else if (S_ISDIR(st.st_mode) && depth > 0) {
            // A folder that cannot be opened gives -1, for which the nested call returns 0, so it
            // adds nothing and the walk goes on.
            const Descriptor below(::openat(fd, entry->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            total += filesSize(below.get(), depth - 1, stop);
        }
    }
    ::closedir(dir);
    return total;
}

#include "heldfoldervfs.h"

#include "logrestartvfs.h"

#include <QtCore/QByteArray>
#include <QtCore/QFile>

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <mutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* const kName = "zr-held-folder";
const char kPrefix[] = "/proc/self/fd/";

sqlite3_vfs* g_base = nullptr;
sqlite3_vfs g_vfs;

// What a name is to this layer: none of the held form, the held folder
// itself ("/proc/self/fd/N", as SQLite names a folder to sync it after it
// made or removed a file there), or an entry of it ("/proc/self/fd/N/name").
enum class Held { No, Folder, Entry };

Held heldForm(const char* path, int& dirFd, const char*& entry)
{
    if (!path || std::strncmp(path, kPrefix, sizeof kPrefix - 1) != 0)
        return Held::No;
    const char* at = path + sizeof kPrefix - 1;
    long fd = 0;
    const char* digits = at;
    while (*at >= '0' && *at <= '9' && at - digits < 9)
        fd = fd * 10 + (*at++ - '0');
    if (at == digits || (*at && *at != '/'))
        return Held::No;
    dirFd = int(fd);
    if (!*at)
        return Held::Folder;
    entry = at + 1;
    if (!*entry || std::strchr(entry, '/') || std::strcmp(entry, ".") == 0 || std::strcmp(entry, "..") == 0)
        return Held::No;
    return Held::Entry;
}

// The folder descriptor and the entry name of a name of the held form, or false.
bool splitHeld(const char* path, int& dirFd, const char*& entry)
{
    return heldForm(path, dirFd, entry) == Held::Entry;
}

// Whether SQLite may open entry in dirFd: a regular file of this user's
// with one name, or nothing yet where it may make one. Looked at without
// following a link or opening anything.
bool mayOpen(int dirFd, const char* entry, int flags)
{
    struct stat st {};
    if (::fstatat(dirFd, entry, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT && (flags & SQLITE_OPEN_CREATE);
    return S_ISREG(st.st_mode) && st.st_nlink == 1 && st.st_uid == ::geteuid();
}

// The log's index beside the file or its log: SQLite opens it by name
// itself, without this layer's open (by the calls taken over below), right
// after either.
bool mayOpenIndex(int dirFd, const char* entry, int flags)
{
    if (!(flags & (SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_WAL)))
        return true;
    QByteArray index(entry);
    if (flags & SQLITE_OPEN_WAL) {
        if (!index.endsWith("-wal"))
            return true;
        index.chop(4);
    }
    index += "-shm";
    return mayOpen(dirFd, index.constData(), SQLITE_OPEN_CREATE);
}

// The system calls SQLite's own layer makes by a file's name, taken over
// for the names of the held form: each is made relative to the folder's
// descriptor, so the layer needs no /proc to reach the held folder (a mount
// namespace may have none), and what the system's call of the same name
// would do is done for every other name.
using OpenCall = int (*)(const char*, int, int);
using StatCall = int (*)(const char*, struct stat*);
using AccessCall = int (*)(const char*, int);
using UnlinkCall = int (*)(const char*);

OpenCall g_open = nullptr;
StatCall g_stat = nullptr;
AccessCall g_access = nullptr;
UnlinkCall g_unlink = nullptr;

int openByHeld(const char* path, int flags, int mode)
{
    int dirFd = -1;
    const char* entry = nullptr;
    switch (heldForm(path, dirFd, entry)) {
    case Held::Entry:
        return ::openat(dirFd, entry, flags | O_NOFOLLOW, mode);
    case Held::Folder:
        return ::openat(dirFd, ".", flags | O_DIRECTORY, mode);
    case Held::No:
        break;
    }
    return g_open(path, flags, mode);
}

int statByHeld(const char* path, struct stat* st)
{
    int dirFd = -1;
    const char* entry = nullptr;
    switch (heldForm(path, dirFd, entry)) {
    case Held::Entry:
        return ::fstatat(dirFd, entry, st, AT_SYMLINK_NOFOLLOW);
    case Held::Folder:
        return ::fstat(dirFd, st);
    case Held::No:
        break;
    }
    return g_stat(path, st);
}

int accessByHeld(const char* path, int mode)
{
    int dirFd = -1;
    const char* entry = nullptr;
    if (splitHeld(path, dirFd, entry))
        return ::faccessat(dirFd, entry, mode, 0);
    return g_access(path, mode);
}

int unlinkByHeld(const char* path)
{
    int dirFd = -1;
    const char* entry = nullptr;
    if (splitHeld(path, dirFd, entry))
        return ::unlinkat(dirFd, entry, 0);
    return g_unlink(path);
}

// Each call taken over, or false where SQLite's layer lets none be.
bool takeOverCalls()
{
    if (g_base->iVersion < 3 || !g_base->xSetSystemCall || !g_base->xGetSystemCall)
        return false;
    g_open = reinterpret_cast<OpenCall>(g_base->xGetSystemCall(g_base, "open"));
    g_stat = reinterpret_cast<StatCall>(g_base->xGetSystemCall(g_base, "stat"));
    g_access = reinterpret_cast<AccessCall>(g_base->xGetSystemCall(g_base, "access"));
    g_unlink = reinterpret_cast<UnlinkCall>(g_base->xGetSystemCall(g_base, "unlink"));
    if (!g_open || !g_stat || !g_access || !g_unlink)
        return false;
    return g_base->xSetSystemCall(g_base, "open", reinterpret_cast<sqlite3_syscall_ptr>(&openByHeld)) == SQLITE_OK
        && g_base->xSetSystemCall(g_base, "stat", reinterpret_cast<sqlite3_syscall_ptr>(&statByHeld)) == SQLITE_OK
        && g_base->xSetSystemCall(g_base, "access", reinterpret_cast<sqlite3_syscall_ptr>(&accessByHeld)) == SQLITE_OK
        && g_base->xSetSystemCall(g_base, "unlink", reinterpret_cast<sqlite3_syscall_ptr>(&unlinkByHeld)) == SQLITE_OK;
}

int heldOpen(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags)
{
    int dirFd = -1;
    const char* entry = nullptr;
    if (name && splitHeld(name, dirFd, entry)
        && (!mayOpen(dirFd, entry, flags) || !mayOpenIndex(dirFd, entry, flags))) {
        // SQLite reads pMethods of a file whose open failed: none to close.
        file->pMethods = nullptr;
        return SQLITE_CANTOPEN;
    }
    // The open taken over adds O_NOFOLLOW: a link put there meanwhile is refused too.
    return g_base->xOpen(g_base, name, file, flags, outFlags);
}

int heldFullPathname(sqlite3_vfs*, const char* name, int size, char* out)
{
    int dirFd = -1;
    const char* entry = nullptr;
    if (!splitHeld(name, dirFd, entry))
        return g_base->xFullPathname(g_base, name, size, out);
    const size_t length = std::strlen(name);
    if (length + 1 > size_t(size))
        return SQLITE_CANTOPEN;
    std::memcpy(out, name, length + 1);
    return SQLITE_OK;
}

int heldDelete(sqlite3_vfs*, const char* name, int syncDir)
{
    return g_base->xDelete(g_base, name, syncDir);
}

int heldAccess(sqlite3_vfs*, const char* name, int flags, int* result)
{
    return g_base->xAccess(g_base, name, flags, result);
}

void registerLayer()
{
    LogRestartVfs::install();   // below this one, whoever asks first
    g_base = sqlite3_vfs_find(nullptr);
    if (!g_base || !takeOverCalls()) {
        g_base = nullptr;
        return;
    }
    g_vfs = *g_base;
    g_vfs.pNext = nullptr;
    g_vfs.zName = kName;
    g_vfs.xOpen = heldOpen;
    g_vfs.xFullPathname = heldFullPathname;
    g_vfs.xDelete = heldDelete;
    g_vfs.xAccess = heldAccess;
    if (sqlite3_vfs_register(&g_vfs, 0) != SQLITE_OK)
        g_base = nullptr;
}

} // namespace

const char* HeldFolderVfs::name()
{
    static std::once_flag once;
    std::call_once(once, registerLayer);
    return g_base ? kName : nullptr;
}

QString HeldFolderVfs::uri(int folderFd, const QString& fileName)
{
    // "?", "#" and "%" end or escape a URI's path; everything else stays.
    QString path = QLatin1String(kPrefix) + QString::number(folderFd) + QLatin1Char('/') + fileName;
    path.replace(QLatin1Char('%'), QLatin1String("%25"));
    path.replace(QLatin1Char('?'), QLatin1String("%3f"));
    path.replace(QLatin1Char('#'), QLatin1String("%23"));
    return QStringLiteral("file:") + path + QStringLiteral("?vfs=") + QLatin1String(kName);
}

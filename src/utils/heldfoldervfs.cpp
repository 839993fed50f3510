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

// The folder descriptor and the entry name of a name of the held form, or false.
bool splitHeld(const char* path, int& dirFd, const char*& entry)
{
    if (!path || std::strncmp(path, kPrefix, sizeof kPrefix - 1) != 0)
        return false;
    const char* at = path + sizeof kPrefix - 1;
    long fd = 0;
    const char* digits = at;
    while (*at >= '0' && *at <= '9' && at - digits < 9)
        fd = fd * 10 + (*at++ - '0');
    if (at == digits || *at != '/')
        return false;
    entry = at + 1;
    if (!*entry || std::strchr(entry, '/') || std::strcmp(entry, ".") == 0 || std::strcmp(entry, "..") == 0)
        return false;
    dirFd = int(fd);
    return true;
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
// itself, without this layer, right after either.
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
    // SQLite's own opens add O_NOFOLLOW: a link put there meanwhile is refused too.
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
    if (!g_base)
        return;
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

QString HeldFolderVfs::uri(const QString& folderByFd, const QString& fileName)
{
    // "?", "#" and "%" end or escape a URI's path; everything else stays.
    QString path = folderByFd + QLatin1Char('/') + fileName;
    path.replace(QLatin1Char('%'), QLatin1String("%25"));
    path.replace(QLatin1Char('?'), QLatin1String("%3f"));
    path.replace(QLatin1Char('#'), QLatin1String("%23"));
    return QStringLiteral("file:") + path + QStringLiteral("?vfs=") + QLatin1String(kName);
}

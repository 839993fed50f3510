/*
 * Loads libmpv at run time and publishes one table of its functions for the whole process. The
 * table is filled and checked completely before its pointer is stored in an atomic, so readers see
 * either null or a finished table. One mutex serialises the loading and guards the file name and
 * the error text.
 */
#include "mpvlibrary.h"

#include "utils/logcategories.h"

#include <QtCore/QLibrary>
#include <QtCore/QMutex>
#include <QtCore/QStringList>

#include <atomic>

namespace {

QMutex g_lock;
QString g_fileName;   // empty: libmpv's own
QString g_error;
std::atomic<const MpvLibrary*> g_loaded{nullptr};

// Opens the library and resolves every function; reason says what failed.
bool open(QLibrary& library, MpvLibrary& api, QString& reason)
{
    if (!library.load()) {
        reason = library.errorString();
        return false;
    }
    QStringList missing;
// Each listed name fills the field of that name from the symbol with the mpv_ prefix: create comes
// from mpv_create. Missing symbols are gathered rather than stopping at the first, so the error
// names them all.
#define ZR_MPV_RESOLVE(name)                                                                                           \
    api.name = reinterpret_cast<decltype(api.name)>(library.resolve("mpv_" #name));                                  \
    if (!api.name)                                                                                                     \
        missing << QStringLiteral("mpv_" #name);
    ZR_MPV_FUNCTIONS(ZR_MPV_RESOLVE)
#undef ZR_MPV_RESOLVE
    if (!missing.isEmpty()) {
        reason = QStringLiteral("%1 lacks %2").arg(library.fileName(), missing.join(QStringLiteral(", ")));
        return false;
    }
    // The structures passed across are those of the headers built against.
    const unsigned long version = api.client_api_version();
    // The major version is in the upper 16 bits and must match; the minor may differ. 0x20001
    // splits into 2 and 1, and so passes against 0x20003 but not against 0x10003.
    if ((version >> 16) != (MPV_CLIENT_API_VERSION >> 16)) {
        reason = QStringLiteral("%1 has client API %2.%3, built for %4.%5")
                     .arg(library.fileName())
                     .arg(version >> 16)
                     .arg(version & 0xffff)
                     .arg(MPV_CLIENT_API_VERSION >> 16)
                     .arg(MPV_CLIENT_API_VERSION & 0xffff);
        return false;
    }
    return true;
}

} // namespace

const MpvLibrary* MpvLibrary::load()
{
    // Once loaded, callers return here without taking the lock.
    if (const MpvLibrary* api = g_loaded.load())
        return api;
    QMutexLocker locker(&g_lock);
    // Another thread may have finished loading while this one waited for the lock.
    if (const MpvLibrary* api = g_loaded.load())
        return api;
    QLibrary library;
    if (g_fileName.isEmpty())
        library.setFileNameAndVersion(QStringLiteral("mpv"), MPV_CLIENT_API_VERSION >> 16);
    else
        library.setFileName(g_fileName);
    auto* api = new MpvLibrary;
    QString reason;
    if (!open(library, *api, reason)) {
        delete api;
        // Opening can fail after the library itself was loaded, on a missing function or another
        // major version; the next attempt then starts afresh.
        if (library.isLoaded())
            library.unload();
        g_error = QStringLiteral("cannot load libmpv: ") + reason;
        return nullptr;
    }
    // Kept for the life of the process: players, renderers and streams may
    // call into it until the very end.
    g_error.clear();
    // Stored last, as other threads may use the table from this moment without the lock. The local
    // QLibrary does not unload the library when it is destroyed, so the function pointers stay
    // valid.
    g_loaded.store(api);
    qCInfo(lcMedia) << "MpvLibrary::load - loaded" << library.fileName();
    return api;
}

const MpvLibrary* MpvLibrary::loaded()
{
    return g_loaded.load();
}

QString MpvLibrary::error()
{
    QMutexLocker locker(&g_lock);
    return g_error;
}

void MpvLibrary::setFileName(const QString& fileName)
{
    QMutexLocker locker(&g_lock);
    g_fileName = fileName;
}

#include "logrestartvfs.h"

#include <sqlite3.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

// Named: the build joins sources into one unit, where unnamed namespaces meet.
namespace logrestart {
namespace {

const char* const kName = "zr-log-restart";
// SQLite's write-ahead log header (WAL_HDRSIZE): a commit that starts the log
// over writes exactly this at offset 0, and nothing else writes there.
constexpr int kLogHeaderSize = 32;
// The write lock's slot among the log index's locks (WAL_WRITE_LOCK).
constexpr int kWriteLockSlot = 0;
constexpr char kLogSuffix[] = "-wal";

enum class Phase {
    Live,          // the header on disk is the log's
    Voiding,       // voided in the file, not yet synced
    Voided,        // voided on disk: no older frame can come back
    FreshHeader,   // a new header over a voided one, nothing else since
};

// One log file, shared by every connection's handle of it and of its database.
struct LogState {
    std::mutex mutex;
    Phase phase = Phase::Live;
    quint64 writes = 0;        // writes to the log, counted
    bool writerIn = false;     // a connection of this process holds the write lock
    quint64 writesAtLock = 0;  // writes when it took it
    quint64 ends = 0;          // holds of the lock that wrote to the log, ended
    quint64 voiding = 0;       // the voiding under way, counted
    unsigned char header[kLogHeaderSize] = {};
    int users = 0;         // handles that point at it (under g_statesMutex)
};

// Our part of a file; SQLite's own file follows it in the same allocation.
struct alignas(8) LayerFile {
    sqlite3_file base;
    sqlite3_file* real;
    LogState* log;   // the log's, or for a database file the log beside it
    bool isLog;
};

sqlite3_vfs* g_base = nullptr;
sqlite3_vfs g_layer;
std::atomic<LogRestartVfs::StepHook> g_hook{nullptr};
std::atomic<quint64> g_underLock{0};
std::atomic<quint64> g_voided{0};
std::atomic<quint64> g_spared{0};

std::mutex g_statesMutex;
std::unordered_map<std::string, std::unique_ptr<LogState>> g_states;

// Whether this thread's connection holds the write lock (a connection is
// used on one thread at a time, and one connection holds the lock at most).
thread_local bool t_holdsWriteLock = false;

// The last sync of a log on this thread: a copy syncs the log first, then,
// when it took all of it, the database file.
struct LogSync {
    LayerFile* file = nullptr;
    LogState* log = nullptr;
    quint64 ends = 0;   // the log's ended holds when that sync began
};
thread_local LogSync t_lastLogSync;

void step(LogRestartVfs::Step s)
{
    if (const LogRestartVfs::StepHook hook = g_hook.load())
        hook(s);
}

LogState* acquireLog(const std::string& logName)
{
    std::lock_guard<std::mutex> lock(g_statesMutex);
    std::unique_ptr<LogState>& state = g_states[logName];
    if (!state)
        state = std::make_unique<LogState>();
    ++state->users;
    return state.get();
}

void releaseLog(LogState* log)
{
    std::lock_guard<std::mutex> lock(g_statesMutex);
    if (--log->users > 0)
        return;
    for (auto it = g_states.begin(); it != g_states.end(); ++it) {
        if (it->second.get() == log) {
            g_states.erase(it);
            return;
        }
    }
}

LayerFile* layer(sqlite3_file* f) { return reinterpret_cast<LayerFile*>(f); }
sqlite3_file* real(sqlite3_file* f) { return layer(f)->real; }

int writeReal(sqlite3_file* real, const void* data, int amount, sqlite3_int64 offset)
{
    return real->pMethods->xWrite(real, data, amount, offset);
}

// Whether no commit can have reached the log since the copy's sync of it
// began (ends then): a commit's frames are written and made visible while
// its connection holds the write lock, so every hold that wrote has ended
// and counted, and the one under way, if any, has written nothing yet (its
// first frame puts the header back).
bool nothingCommittedSince(const LogState& log, quint64 ends)
{
    return log.ends == ends && !(log.writerIn && log.writes != log.writesAtLock);
}

// After a whole copy's sync of the database file, on the copier's thread:
// voids the log's header and syncs it, unless a commit may have reached the
// log since the copy began (then the log may hold more than the file).
void voidHeader(LayerFile& file, quint64 ends, int flags)
{
    LogState& log = *file.log;
    quint64 serial = 0;
    {
        std::lock_guard<std::mutex> lock(log.mutex);
        if (!nothingCommittedSince(log, ends) || log.phase == Phase::FreshHeader)
            return;
        unsigned char kept[kLogHeaderSize];
        if (file.real->pMethods->xRead(file.real, kept, kLogHeaderSize, 0) != SQLITE_OK)
            return;
        static const unsigned char zeros[kLogHeaderSize] = {};
        if (writeReal(file.real, zeros, kLogHeaderSize, 0) != SQLITE_OK) {
            writeReal(file.real, kept, kLogHeaderSize, 0);
            return;
        }
        if (log.phase == Phase::Live)
            std::memcpy(log.header, kept, kLogHeaderSize);
        log.phase = Phase::Voiding;
        serial = ++log.voiding;
    }
    step(LogRestartVfs::Step::Voided);
    const int rc = file.real->pMethods->xSync(file.real, flags);
    {
        std::lock_guard<std::mutex> lock(log.mutex);
        if (rc != SQLITE_OK || log.phase != Phase::Voiding || log.voiding != serial)
            return;
        log.phase = Phase::Voided;
    }
    g_voided.fetch_add(1, std::memory_order_relaxed);
    step(LogRestartVfs::Step::VoidSynced);
}

int logWrite(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset)
{
    LayerFile* p = layer(f);
    LogState& log = *p->log;
    bool putBack = false;
    {
        std::lock_guard<std::mutex> lock(log.mutex);
        ++log.writes;
        if (log.phase == Phase::Voiding || log.phase == Phase::Voided) {
            if (offset == 0 && amount == kLogHeaderSize) {
                log.phase = log.phase == Phase::Voided ? Phase::FreshHeader : Phase::Live;
            } else {
                // A commit appends to the old log after all: its frames need their header.
                const int rc = writeReal(p->real, log.header, kLogHeaderSize, 0);
                if (rc != SQLITE_OK)
                    return rc;
                log.phase = Phase::Live;
                putBack = true;
            }
        } else {
            log.phase = Phase::Live;
        }
    }
    if (putBack)
        step(LogRestartVfs::Step::HeaderPutBack);
    return writeReal(p->real, data, amount, offset);
}

int logSync(sqlite3_file* f, int flags)
{
    LayerFile* p = layer(f);
    LogState& log = *p->log;
    quint64 ends = 0;
    bool spared = false;
    {
        std::lock_guard<std::mutex> lock(log.mutex);
        // Nothing older can be read under a new header after a power loss:
        // the header it replaced was voided on disk.
        spared = log.phase == Phase::FreshHeader;
        if (spared)
            log.phase = Phase::Live;
        ends = log.ends;
    }
    if (spared) {
        g_spared.fetch_add(1, std::memory_order_relaxed);
        step(LogRestartVfs::Step::HeaderSpared);
        return SQLITE_OK;
    }
    if (t_holdsWriteLock)
        g_underLock.fetch_add(1, std::memory_order_relaxed);
    const int rc = p->real->pMethods->xSync(p->real, flags);
    if (rc == SQLITE_OK)
        t_lastLogSync = LogSync{p, p->log, ends};
    return rc;
}

int dbSync(sqlite3_file* f, int flags)
{
    LayerFile* p = layer(f);
    const int rc = p->real->pMethods->xSync(p->real, flags);
    const LogSync last = t_lastLogSync;
    t_lastLogSync = LogSync();
    // In write-ahead log mode the file is synced only by a copy that took
    // the whole log, right after its sync of the log on this thread.
    if (rc == SQLITE_OK && last.log && last.log == p->log) {
        step(LogRestartVfs::Step::CopySynced);
        voidHeader(*last.file, last.ends, flags);
    }
    return rc;
}

int layerWrite(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset)
{
    return layer(f)->isLog ? logWrite(f, data, amount, offset) : writeReal(real(f), data, amount, offset);
}

int layerSync(sqlite3_file* f, int flags)
{
    return layer(f)->isLog ? logSync(f, flags) : dbSync(f, flags);
}

// Keeps who holds the write lock: taken, and let go after the commit is
// visible in the log's index.
int layerShmLock(sqlite3_file* f, int offset, int n, int flags)
{
    LayerFile* p = layer(f);
    const int rc = p->real->pMethods->xShmLock(p->real, offset, n, flags);
    if (rc != SQLITE_OK || !(flags & SQLITE_SHM_EXCLUSIVE) || offset > kWriteLockSlot || kWriteLockSlot >= offset + n)
        return rc;
    const bool taken = flags & SQLITE_SHM_LOCK;
    t_holdsWriteLock = taken;
    LogState& log = *p->log;
    std::lock_guard<std::mutex> lock(log.mutex);
    if (taken) {
        log.writesAtLock = log.writes;
    } else if (log.writes != log.writesAtLock) {
        ++log.ends;
    }
    log.writerIn = taken;
    return rc;
}

int layerClose(sqlite3_file* f)
{
    LayerFile* p = layer(f);
    if (t_lastLogSync.file == p)
        t_lastLogSync = LogSync();
    const int rc = p->real->pMethods->xClose(p->real);
    releaseLog(p->log);
    p->log = nullptr;
    return rc;
}

// The rest passes through to SQLite's own file.
int layerRead(sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return real(f)->pMethods->xRead(real(f), b, n, o); }
int layerTruncate(sqlite3_file* f, sqlite3_int64 s) { return real(f)->pMethods->xTruncate(real(f), s); }
int layerFileSize(sqlite3_file* f, sqlite3_int64* s) { return real(f)->pMethods->xFileSize(real(f), s); }
int layerLock(sqlite3_file* f, int l) { return real(f)->pMethods->xLock(real(f), l); }
int layerUnlock(sqlite3_file* f, int l) { return real(f)->pMethods->xUnlock(real(f), l); }
int layerCheckReserved(sqlite3_file* f, int* out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); }
int layerFileControl(sqlite3_file* f, int op, void* arg) { return real(f)->pMethods->xFileControl(real(f), op, arg); }
int layerSectorSize(sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); }
int layerDevice(sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }
int layerShmMap(sqlite3_file* f, int i, int sz, int extend, void volatile** out)
{
    return real(f)->pMethods->xShmMap(real(f), i, sz, extend, out);
}
void layerShmBarrier(sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); }
int layerShmUnmap(sqlite3_file* f, int drop) { return real(f)->pMethods->xShmUnmap(real(f), drop); }
int layerFetch(sqlite3_file* f, sqlite3_int64 o, int n, void** out) { return real(f)->pMethods->xFetch(real(f), o, n, out); }
int layerUnfetch(sqlite3_file* f, sqlite3_int64 o, void* p) { return real(f)->pMethods->xUnfetch(real(f), o, p); }

const sqlite3_io_methods kMethods = {
    3, layerClose, layerRead, layerWrite, layerTruncate, layerSync, layerFileSize, layerLock, layerUnlock,
    layerCheckReserved, layerFileControl, layerSectorSize, layerDevice, layerShmMap, layerShmLock,
    layerShmBarrier, layerShmUnmap, layerFetch, layerUnfetch,
};
// For a file of a layer below without the log's index or mapped reads.
const sqlite3_io_methods kMethodsV1 = {
    1, layerClose, layerRead, layerWrite, layerTruncate, layerSync, layerFileSize, layerLock, layerUnlock,
    layerCheckReserved, layerFileControl, layerSectorSize, layerDevice, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr,
};

int layerOpen(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags)
{
    const bool isLog = flags & SQLITE_OPEN_WAL;
    // Temporary files and journals: SQLite's own file, as it is.
    if (!name || !(isLog || (flags & SQLITE_OPEN_MAIN_DB)))
        return g_base->xOpen(g_base, name, file, flags, outFlags);
    LayerFile* p = layer(file);
    p->real = reinterpret_cast<sqlite3_file*>(p + 1);
    p->real->pMethods = nullptr;
    const int rc = g_base->xOpen(g_base, name, p->real, flags, outFlags);
    if (!p->real->pMethods) {
        file->pMethods = nullptr;   // nothing to close
        return rc;
    }
    p->isLog = isLog;
    p->log = acquireLog(isLog ? std::string(name) : std::string(name) + kLogSuffix);
    file->pMethods = p->real->pMethods->iVersion >= 3 ? &kMethods : &kMethodsV1;
    return rc;
}

void registerLayer()
{
    g_base = sqlite3_vfs_find(nullptr);
    if (!g_base)
        return;
    g_layer = *g_base;
    g_layer.pNext = nullptr;
    g_layer.zName = kName;
    g_layer.szOsFile = int(sizeof(LayerFile)) + g_base->szOsFile;
    g_layer.xOpen = layerOpen;   // names, deletes and the rest: the layer below's, as they are
    if (sqlite3_vfs_register(&g_layer, 1) != SQLITE_OK)
        g_base = nullptr;
}

} // namespace
} // namespace logrestart

bool LogRestartVfs::install()
{
    static std::once_flag once;
    std::call_once(once, logrestart::registerLayer);
    return logrestart::g_base != nullptr;
}

quint64 LogRestartVfs::syncsUnderWriteLock() { return logrestart::g_underLock.load(std::memory_order_relaxed); }
quint64 LogRestartVfs::headersVoided() { return logrestart::g_voided.load(std::memory_order_relaxed); }
quint64 LogRestartVfs::syncsSpared() { return logrestart::g_spared.load(std::memory_order_relaxed); }

void LogRestartVfs::setStepHook(StepHook hook)
{
    logrestart::g_hook.store(hook);
}

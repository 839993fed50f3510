#pragma once

// A file system under SQLite for the look at the whole file, whose connection
// is the only one that opens the database read-only: it counts that
// connection's reads, notes the page each one asked for, can make every read
// take a while (a slow disk), and can hold the reader at one read until the
// gate is opened, so that a walk of the file stands still there, on any disk
// and under any load, while the test acts (on the held thread too: it names
// it). Other connections pass untouched.

#include "storages/dbhelp.h"
#include "utils/heldfoldervfs.h"

#include <QtCore/QByteArray>
#include <QtCore/QFile>
#include <QtCore/QString>

#include <sqlite3.h>

#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

class ReadGate {
public:
    // Made the default file system of this process's SQLite while it lives,
    // and the one found by the name of the layer the client opens its files
    // in a held folder through, over which it sits. It stays registered after
    // (connections opened through it may outlive it), passing everything
    // through.
    ReadGate()
    {
        static const bool registered = [] {
            s_default = sqlite3_vfs_find(nullptr);
            const char* const held = HeldFolderVfs::name();
            s_real = held ? sqlite3_vfs_find(held) : nullptr;
            if (!s_real)
                return false;
            s_vfs = *s_real;
            s_vfs.szOsFile = int(sizeof(File)) + s_real->szOsFile;
            s_vfs.xOpen = &ReadGate::openFile;
            s_vfs.pNext = nullptr;
            return sqlite3_vfs_register(&s_vfs, 0) == SQLITE_OK;
        }();
        m_registered = registered && sqlite3_vfs_register(&s_vfs, 1) == SQLITE_OK;
        g_gate = this;
    }
    ~ReadGate()
    {
        open();
        g_gate = nullptr;
        if (m_registered)
            sqlite3_vfs_register(s_default, 1);
    }
    ReadGate(const ReadGate&) = delete;
    ReadGate& operator=(const ReadGate&) = delete;

    bool isRegistered() const { return m_registered; }
    // Database files opened read-only from now on are counted; holdAt > 0:
    // their read of that number waits at the gate. Each read takes at least
    // eachRead.
    void arm(int holdAt, std::chrono::microseconds eachRead = std::chrono::microseconds(0))
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_armed = true;
        m_holdAt = holdAt;
        m_eachRead = eachRead;
        m_reads = 0;
        m_pages.clear();
        m_held = false;
        m_heldThread = 0;
        m_open = holdAt <= 0;
    }
    bool isHeld()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_held;
    }
    // The kernel's id of the thread held at the gate (0 before one is).
    pid_t heldThread()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_heldThread;
    }
    void open()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_open = true;
        }
        m_wake.notify_all();
    }
    int reads()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_reads;
    }
    // The pages read whole, by number from 1, in the order they were read.
    std::vector<int> pagesRead(int pageSize)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<int> out;
        for (const auto& r : m_pages) {
            if (r.second == pageSize && r.first % pageSize == 0)
                out.push_back(int(r.first / pageSize) + 1);
        }
        return out;
    }

private:
    struct File {
        sqlite3_file base;
        sqlite3_file* real;
        bool counted;
    };
    static inline std::atomic<ReadGate*> g_gate{nullptr};
    static inline sqlite3_vfs* s_default = nullptr;
    static inline sqlite3_vfs* s_real = nullptr;
    static inline sqlite3_vfs s_vfs {};

    static sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

    void passRead(sqlite3_int64 offset, int amount)
    {
        std::chrono::microseconds wait;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_pages.emplace_back(offset, amount);
            wait = m_eachRead;
            if (++m_reads == m_holdAt) {
                m_held = true;
                m_heldThread = pid_t(::syscall(SYS_gettid));
                m_wake.wait(lock, [this] { return m_open; });
            }
        }
        if (wait.count() > 0)
            std::this_thread::sleep_for(wait);
    }

    static int openFile(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags)
    {
        File* f = reinterpret_cast<File*>(file);
        f->real = reinterpret_cast<sqlite3_file*>(f + 1);
        const int rc = s_real->xOpen(s_real, name, f->real, flags, outFlags);
        if (rc != SQLITE_OK || !f->real->pMethods) {
            f->base.pMethods = nullptr;
            return rc;
        }
        f->counted = false;
        if (ReadGate* gate = g_gate.load()) {
            std::lock_guard<std::mutex> lock(gate->m_mutex);
            f->counted = gate->m_armed && (flags & SQLITE_OPEN_MAIN_DB) && (flags & SQLITE_OPEN_READONLY);
        }
        f->base.pMethods = &kMethods;
        return rc;
    }

    static int read(sqlite3_file* f, void* data, int amount, sqlite3_int64 offset)
    {
        ReadGate* gate = g_gate.load();
        if (gate && reinterpret_cast<File*>(f)->counted)
            gate->passRead(offset, amount);
        return real(f)->pMethods->xRead(real(f), data, amount, offset);
    }

    static const sqlite3_io_methods kMethods;

    bool m_registered = false;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_armed = false;
    int m_holdAt = 0;
    std::chrono::microseconds m_eachRead{0};
    int m_reads = 0;
    std::vector<std::pair<sqlite3_int64, int>> m_pages;
    bool m_held = false;
    pid_t m_heldThread = 0;
    bool m_open = true;
};

// Everything else goes straight to the file system underneath.
#define ZR_GATE_FORWARD(call) (real(f)->pMethods->call)
inline const sqlite3_io_methods ReadGate::kMethods = {
    3,
    [](sqlite3_file* f) { return ZR_GATE_FORWARD(xClose(real(f))); },
    &ReadGate::read,
    [](sqlite3_file* f, const void* d, int n, sqlite3_int64 o) { return ZR_GATE_FORWARD(xWrite(real(f), d, n, o)); },
    [](sqlite3_file* f, sqlite3_int64 size) { return ZR_GATE_FORWARD(xTruncate(real(f), size)); },
    [](sqlite3_file* f, int flags) { return ZR_GATE_FORWARD(xSync(real(f), flags)); },
    [](sqlite3_file* f, sqlite3_int64* size) { return ZR_GATE_FORWARD(xFileSize(real(f), size)); },
    [](sqlite3_file* f, int lock) { return ZR_GATE_FORWARD(xLock(real(f), lock)); },
    [](sqlite3_file* f, int lock) { return ZR_GATE_FORWARD(xUnlock(real(f), lock)); },
    [](sqlite3_file* f, int* out) { return ZR_GATE_FORWARD(xCheckReservedLock(real(f), out)); },
    [](sqlite3_file* f, int op, void* arg) { return ZR_GATE_FORWARD(xFileControl(real(f), op, arg)); },
    [](sqlite3_file* f) { return ZR_GATE_FORWARD(xSectorSize(real(f))); },
    [](sqlite3_file* f) { return ZR_GATE_FORWARD(xDeviceCharacteristics(real(f))); },
    [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
        return ZR_GATE_FORWARD(xShmMap(real(f), page, size, extend, out));
    },
    [](sqlite3_file* f, int offset, int n, int flags) { return ZR_GATE_FORWARD(xShmLock(real(f), offset, n, flags)); },
    [](sqlite3_file* f) { ZR_GATE_FORWARD(xShmBarrier(real(f))); },
    [](sqlite3_file* f, int deleteFlag) { return ZR_GATE_FORWARD(xShmUnmap(real(f), deleteFlag)); },
    [](sqlite3_file* f, sqlite3_int64 o, int n, void** p) { return ZR_GATE_FORWARD(xFetch(real(f), o, n, p)); },
    [](sqlite3_file* f, sqlite3_int64 o, void* p) { return ZR_GATE_FORWARD(xUnfetch(real(f), o, p)); },
};
#undef ZR_GATE_FORWARD

// Damages the page that a look at the whole intact file first reads at the
// fraction `at` of the pages it reads: 64 bytes of garbage over the page's
// head, which makes it unreadable to SQLite. Gives that page's number and, in
// readsBefore, how many pages the look reads before it; 0 when the file was
// not intact or the page could not be written.
inline int damagePageOfWalk(ReadGate& gate, const QString& path, double at, int pageSize, int* readsBefore)
{
    std::vector<int> walk;
    {
        DBHelp db(0, path);
        gate.arm(0);
        if (!db.isInitDB() || db.checkIntact() != DBHelp::Intact::Whole)
            return 0;
        walk = gate.pagesRead(pageSize);
    }
    // A page may be read again later (the cache holds a small part of a
    // large file): the damage is met at its first read.
    std::vector<size_t> firstReads;
    std::vector<bool> seen;
    for (size_t i = 0; i < walk.size(); ++i) {
        const size_t page = size_t(walk[i]);
        if (page >= seen.size())
            seen.resize(page + 1, false);
        if (!seen[page]) {
            seen[page] = true;
            firstReads.push_back(i);
        }
    }
    if (firstReads.empty())
        return 0;
    const size_t first = firstReads.at(std::min(firstReads.size() - 1, size_t(double(firstReads.size()) * at)));
    const int target = walk.at(first);
    QFile f(path);
    if (target <= 1 || !f.open(QIODevice::ReadWrite) || !f.seek(qint64(target - 1) * pageSize)
        || f.write(QByteArray(64, char(0x7f))) != 64)
        return 0;
    if (readsBefore)
        *readsBefore = int(first);
    return target;
}

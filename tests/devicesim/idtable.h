// The ids a device hands out for the entries of its folder, as a device's
// index keeps them: an id follows its file by the file's identity on disk
// (device, inode number and birth time), so a rename or a move made by other
// means than the device's own commands (a Samba user, a test writing the
// folder directly) keeps the id, and a file put in the place of another under
// its name is another file, with an id of its own.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <tuple>

struct statx;

namespace sim {

namespace fs = std::filesystem;

// Who a file is on disk, whatever it is called. Zero: nothing there.
struct FileIdentity {
    uint64_t dev = 0;
    uint64_t ino = 0;
    int64_t bornNs = 0;   // 0 where the file system keeps no birth time
    bool known() const { return ino != 0; }
    bool operator==(const FileIdentity& o) const { return dev == o.dev && ino == o.ino && bornNs == o.bornNs; }
    bool operator!=(const FileIdentity& o) const { return !(*this == o); }
    bool operator<(const FileIdentity& o) const
    {
        return std::tie(dev, ino, bornNs) < std::tie(o.dev, o.ino, o.bornNs);
    }
};

// The identity of the entry itself (a link is not followed).
FileIdentity identityOf(const fs::path& file);
// The same, from a look already taken (statx with STATX_INO | STATX_BTIME).
FileIdentity identityOf(const struct ::statx& st);

// Two-way table between a device's relative paths ("/", "/docs/a.txt") and the
// 64-bit ids the device hands out. Ids start above 2^32 so that clients that
// truncate them to 32 bits fail visibly. Given the device's folder, an id is
// checked against its file's identity whenever it is used, and a file no
// longer at its path is looked for in the folder; without one, ids follow
// paths only.
class IdTable {
public:
    static constexpr int64_t kFirstId = (int64_t(1) << 32) + 1;

    explicit IdTable(const fs::path* root = nullptr) : m_root(root) {}

    int64_t idFor(const std::string& relPath);          // assigns one when new
    // The same, for an entry whose identity the caller has just looked at.
    int64_t idFor(const std::string& relPath, const FileIdentity& now);
    int64_t find(const std::string& relPath) const;     // 0 when unknown
    // False when the id is unknown, or its file is gone from the folder.
    bool pathFor(int64_t id, std::string& relPath);
    void rename(const std::string& from, const std::string& to);   // whole subtree
    void remove(const std::string& relPath);                      // whole subtree
    // Gives relPath the id (an entry restored, or a test asking for an id that
    // fits a 32-bit field); false when another path holds that id.
    bool bind(const std::string& relPath, int64_t id);
    // Changes whenever a path known before gets another id or none.
    uint64_t generation() const { return m_generation.load(); }

private:
    FileIdentity identityAt(const std::string& relPath) const;
    // The path of a file of this identity in the folder, by a walk through it.
    bool search(const FileIdentity& who, std::string& relPath) const;
    void remember(int64_t id, const FileIdentity& who);
    // The id's identity is no longer known.
    void unindex(int64_t id);
    void forget(int64_t id);
    // The id no longer has a path; it keeps its identity, to be found again.
    void detach(int64_t id);
    // relPath is the id's now; an id that held it before loses it.
    void attach(int64_t id, const std::string& relPath);
    void move(const std::string& from, const std::string& to);

    const fs::path* m_root;
    mutable std::mutex m_mutex;
    std::atomic<uint64_t> m_generation{0};
    int64_t m_next = kFirstId;
    std::map<int64_t, std::string> m_paths;
    std::map<std::string, int64_t> m_ids;
    std::map<int64_t, FileIdentity> m_identity;
    std::map<FileIdentity, int64_t> m_byIdentity;   // the first id of a file
};

} // namespace sim

/*
 * Lists, moves and recycles entries of a device's folder while keeping the device's id table in
 * step with the disk. Requested paths pass through normalizeRel and resolveUnder before the disk
 * is touched. sortedListing puts a cache in front of listFolder and checks a cached listing
 * against the disk before handing it out. The moving functions rename on disk first and change the
 * id table only after that has worked.
 */
#include "devicefolder.h"

#include "recyclebin.h"
#include "simpaths.h"

#include <algorithm>
#include <chrono>

#include <cerrno>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sim {

namespace {

// Folders kept per device; the least recently used goes first.
constexpr size_t kMaxListings = 32;
// Follows links, so a link is judged by what it points to.
bool statOf(const fs::path& p, struct stat& st)
{
    return ::stat(p.c_str(), &st) == 0;
}

} // namespace

int64_t nsOfStamp(const struct timespec& t)
{
    return int64_t(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

int64_t wallNowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Needed beside the folder's own time stamp, because writing to an existing file does not change
// the stamp of the folder that holds it. Only the requested range is looked at, which keeps the
// cost to one page.
bool entriesAsListed(const SimDevice& dev, const std::vector<FolderEntry>& entries, size_t first, size_t count,
    int64_t builtNs)
{
    for (size_t i = first; i < entries.size() && i < first + count; ++i) {
        const FolderEntry& e = entries[i];
        struct stat st {};
        // substr(1) drops the leading slash; joining an absolute path would replace dev.root
        // instead of extending it.
        if (!statOf(dev.root / e.rel.substr(1), st) || S_ISDIR(st.st_mode) != e.isDir)
            return false;
        // With a listing built at second 100, an entry changed at 98 or later counts as changed
        // and one changed at 97 does not. Folder sizes are skipped because they are listed as 0.
        if ((!e.isDir && int64_t(st.st_size) != e.size) || nsOfStamp(st.st_mtim) >= builtNs - kRacyNs)
            return false;
    }
    return true;
}

bool sortedListing(SimDevice& dev, const std::string& rel, const std::string& order,
    const std::function<void(std::vector<FolderEntry>&)>& arrange, size_t first, size_t count, Listing& out)
{
    std::string norm;
    fs::path dir;
    if (!normalizeRel(rel, norm) || !resolveUnder(dev.root, norm, dir))
        return false;
    // Taken before the folder is read, so an entry added or removed during the reading leaves an
    // older stamp in the slot and the next lookup can tell.
    struct stat before {};
    if (!statOf(dir, before) || !S_ISDIR(before.st_mode))
        return false;
    // Each order of a folder has its own slot, since the cached entries are already filtered and
    // sorted by arrange.
    const std::string key = norm + '\n' + order;
    const uint64_t generation = dev.ids.generation();
    ListingCache& cache = dev.listings;
    {
        std::lock_guard<std::mutex> lock(cache.mutex);
        auto it = cache.slots.find(key);
        if (it != cache.slots.end() && it->second.mtimeNs == nsOfStamp(before.st_mtim) &&
            it->second.inode == uint64_t(before.st_ino) && it->second.idGeneration == generation &&
            entriesAsListed(dev, *it->second.entries, first, count, it->second.builtNs)) {
            it->second.lastUse = ++cache.uses;
            out = it->second.entries;
            return true;
        }
    }
    // Also taken before the reading: a file written while the listing is made then has a stamp
    // that entriesAsListed rejects.
    const int64_t built = wallNowNs();
    auto entries = std::make_shared<std::vector<FolderEntry>>();
    if (!listFolder(dev, norm, *entries))
        return false;
    arrange(*entries);
    out = entries;
    // The folder changed less than two seconds before the listing, so the result is handed out but
    // not kept.
    if (built - nsOfStamp(before.st_mtim) < kRacyNs)
        return true;
    std::lock_guard<std::mutex> lock(cache.mutex);
    // Makes room only for a new key; refreshing a slot that exists does not grow the map.
    if (cache.slots.size() >= kMaxListings && !cache.slots.count(key)) {
        auto oldest = std::min_element(cache.slots.begin(), cache.slots.end(),
            [](const auto& a, const auto& b) { return a.second.lastUse < b.second.lastUse; });
        cache.slots.erase(oldest);
    }
    ListingCache::Slot& slot = cache.slots[key];
    slot.mtimeNs = nsOfStamp(before.st_mtim);
    slot.builtNs = built;
    slot.inode = uint64_t(before.st_ino);
    slot.idGeneration = generation;
    slot.lastUse = ++cache.uses;
    slot.entries = entries;
    return true;
}

// Replaces what out held. When reading breaks off with an error it returns false, and out may hold
// part of the folder.
bool listFolder(SimDevice& dev, const std::string& rel, std::vector<FolderEntry>& out)
{
    out.clear();
    std::string norm;
    fs::path dir;
    if (!normalizeRel(rel, norm) || !resolveUnder(dev.root, norm, dir))
        return false;
    // The folder is opened once and each entry looked at relative to it: a
    // page of a large folder lists the whole folder, and a walk from the root
    // per entry made that cost grow with every page a client reads.
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // On success the stream owns fd and closedir closes it, so the statx calls that use fd must
    // come before that.
    DIR* d = ::fdopendir(fd);
    if (!d) {
        ::close(fd);
        return false;
    }
    bool ok = true;
    for (;;) {
        // readdir returns null both at the end and on an error; only errno tells them apart, so it
        // is cleared before each call.
        errno = 0;
        const dirent* ent = ::readdir(d);
        if (!ent) {
            ok = errno == 0;
            break;
        }
        const std::string name = ent->d_name;
        if (name == "." || name == "..")
            continue;
        FolderEntry f;
        f.name = name;
        f.rel = joinRel(norm, name);
        struct statx st {};
        if (::statx(fd, ent->d_name, AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS | STATX_BTIME, &st) != 0)
            continue;   // gone since the folder was read
        FileIdentity who;
        // The entry was looked at without following links, so only a link needs the costlier
        // resolveUnder to show that its target stays under the root.
        if (!S_ISLNK(st.stx_mode)) {
            // No link: the entry lies in the folder, which is under the root.
            f.isDir = S_ISDIR(st.stx_mode);
            f.size = f.isDir ? 0 : int64_t(st.stx_size);
            f.mtimeMs = int64_t(st.stx_mtime.tv_sec) * 1000 + st.stx_mtime.tv_nsec / 1000000;
            who = identityOf(st);
        } else {
            fs::path checked;
            if (!resolveUnder(dev.root, f.rel, checked))
                continue;   // a link leading out of the folder is not shown
            std::error_code ec;
            // For a link, kind, size, time and identity are those of the target.
            const fs::path at = dir / name;
            f.isDir = fs::is_directory(at, ec);
            f.size = f.isDir ? 0 : int64_t(fs::file_size(at, ec));
            if (ec)
                f.size = 0;
            f.mtimeMs = mtimeMsOf(at);
            who = identityOf(at);
        }
        f.id = dev.ids.idFor(f.rel, who);
        out.push_back(std::move(f));
    }
    ::closedir(d);
    std::sort(out.begin(), out.end(), [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
    return ok;
}

bool moveEntry(SimDevice& dev, const std::string& fromRel, const std::string& toDirRel, const std::string& newName,
               std::string& newRel, std::string& error)
{
    std::string from, toDir;
    fs::path src, dstDir, dst;
    std::error_code ec;
    if (!normalizeRel(fromRel, from) || from == "/" || !resolveUnder(dev.root, from, src) || !fs::exists(src, ec)) {
        error = "source not found";
        return false;
    }
    if (!normalizeRel(toDirRel, toDir) || !resolveUnder(dev.root, toDir, dstDir) || !fs::is_directory(dstDir, ec)) {
        error = "target folder not found";
        return false;
    }
    const std::string name = newName.empty() ? src.filename().string() : safeName(newName);
    if (name.empty()) {
        error = "invalid name";
        return false;
    }
    newRel = joinRel(toDir, name);
    // The entry is already there, which counts as success and must be caught before the check for
    // an existing target finds the entry itself.
    if (newRel == from)
        return true;
    // The added slash limits this to real children: moving /a to /a/b is refused, while /ab is
    // allowed.
    if (newRel.compare(0, from.size() + 1, from + "/") == 0) {
        error = "cannot move a folder into itself";
        return false;
    }
    // Looks at the link itself, so a dangling link also counts as an existing target. The check
    // matters because a rename can replace an existing file.
    if (!resolveUnder(dev.root, newRel, dst) || fs::exists(fs::symlink_status(dst, ec))) {
        error = "target exists";
        return false;
    }
    fs::rename(src, dst, ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    // Done only after the rename succeeded, so the ids go on matching the disk when it fails.
    dev.ids.rename(from, newRel);
    return true;
}

bool recycleEntry(SimState& state, SimDevice& dev, const std::string& rel, std::string& error)
{
    std::string norm;
    fs::path src;
    std::error_code ec;
    if (!normalizeRel(rel, norm) || norm == "/" || !resolveUnder(dev.root, norm, src) ||
        !fs::exists(fs::symlink_status(src, ec))) {
        error = "not found";
        return false;
    }
    // Everything the bin's index needs is read before the rename, while the entry is still at its
    // old path.
    FolderEntry gone;
    gone.name = src.filename().string();
    gone.isDir = fs::is_directory(src, ec);
    std::error_code sizeError;
    gone.size = gone.isDir ? 0 : int64_t(fs::file_size(src, sizeError));
    if (sizeError)
        gone.size = 0;
    gone.mtimeMs = mtimeMsOf(src);
    // Must come before ids.remove below, which drops the path from the table.
    gone.id = dev.ids.idFor(norm);
    const fs::path bin = state.stateRoot / "recycle" / dev.id;
    fs::create_directories(bin, ec);
    const std::string base = src.filename().string();
    fs::path dst = bin / base;
    // Finds a free name in the bin: a second a.txt is stored as a.txt.1, the next as a.txt.2. The
    // original name is kept in the index.
    for (int n = 1; fs::exists(fs::symlink_status(dst, ec)) && n < 100000; ++n)
        dst = bin / (base + "." + std::to_string(n));
    // A rename does not cross file systems, so the state root and the device's folder have to be
    // on the same one.
    fs::rename(src, dst, ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    dev.ids.remove(norm);
    RecycledEntry kept;
    kept.id = gone.id;
    kept.name = gone.name;
    kept.fromRel = norm;
    kept.stored = dst;
    kept.isDir = gone.isDir;
    kept.size = gone.size;
    kept.mtimeMs = gone.mtimeMs;
    kept.deleteTimeMs = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::system_clock::now().time_since_epoch())
                            .count();
    recycleAdd(dev, kept);
    return true;
}

} // namespace sim

/*
 * Gives entries under the root numeric ids that follow the file rather than its name. One pair of
 * maps ties ids to paths, another ties them to file identities read with statx. idFor and pathFor
 * compare both with the disk and mend the tables when a file was moved or replaced. The public
 * calls that touch the maps take m_mutex, which is not recursive, so the helpers they share expect
 * it held and must not call back into them. Path changes raise m_generation, by which a kept
 * device walk sees that its ids are out of date.
 */
#include "idtable.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <vector>

namespace sim {

namespace {

// The character after the prefix must be a slash: "/a/b" lies under "/a", while "/ab" does not.
bool underPrefix(const std::string& path, const std::string& prefix)
{
    if (path == prefix || prefix == "/")
        return true;
    return path.size() > prefix.size() && path.compare(0, prefix.size(), prefix) == 0 && path[prefix.size()] == '/';
}

} // namespace

FileIdentity identityOf(const fs::path& file)
{
    struct statx st {};
    // A symbolic link is identified as itself, not as its target.
    if (::statx(AT_FDCWD, file.c_str(), AT_SYMLINK_NOFOLLOW, STATX_INO | STATX_BTIME, &st) != 0)
        return FileIdentity();
    return identityOf(st);
}

FileIdentity identityOf(const struct ::statx& st)
{
    FileIdentity who;
    who.dev = (uint64_t(st.stx_dev_major) << 32) | st.stx_dev_minor;
    who.ino = st.stx_ino;
    // Inode numbers are given again once freed: the birth time tells a new
    // file from the one that had the number before.
    if (st.stx_mask & STATX_BTIME)
        who.bornNs = int64_t(st.stx_btime.tv_sec) * 1'000'000'000 + st.stx_btime.tv_nsec;
    return who;
}

FileIdentity IdTable::identityAt(const std::string& relPath) const
{
    if (!m_root || m_root->empty() || relPath.empty() || relPath[0] != '/')
        return FileIdentity();
    // The leading slash has to go, since joining an absolute path would replace the root instead
    // of extending it.
    return identityOf(relPath == "/" ? *m_root : *m_root / relPath.substr(1));
}

// Walks the tree with a statx per entry until one matches, so pathFor turns to it only when the
// remembered path fails.
bool IdTable::search(const FileIdentity& who, std::string& relPath) const
{
    if (!m_root || m_root->empty())
        return false;
    std::error_code ec;
    fs::recursive_directory_iterator it(*m_root, fs::directory_options::skip_permission_denied, ec);
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (identityOf(it->path()) == who) {
            relPath = "/" + it->path().lexically_relative(*m_root).generic_string();
            return true;
        }
    }
    return false;
}

void IdTable::unindex(int64_t id)
{
    auto had = m_identity.find(id);
    if (had == m_identity.end())
        return;
    // With hard links the identity may be indexed under another id, whose entry has to stay.
    auto owner = m_byIdentity.find(had->second);
    if (owner != m_byIdentity.end() && owner->second == id)
        m_byIdentity.erase(owner);
    m_identity.erase(had);
}

void IdTable::remember(int64_t id, const FileIdentity& who)
{
    unindex(id);
    m_identity[id] = who;
    // emplace leaves an existing owner in place, so the first id of a hard-linked file stays the
    // one found by identity.
    m_byIdentity.emplace(who, id);
}

void IdTable::forget(int64_t id)
{
    detach(id);
    unindex(id);
}

// Drops the path but keeps the identity, so that idFor or pathFor can still reattach the id when
// its file turns up elsewhere.
void IdTable::detach(int64_t id)
{
    auto p = m_paths.find(id);
    if (p == m_paths.end())
        return;
    auto held = m_ids.find(p->second);
    if (held != m_ids.end() && held->second == id)
        m_ids.erase(held);
    m_paths.erase(p);
    ++m_generation;
}

// Keeps paths and ids one to one. With 7 at "/a" and 9 at "/b", attach(7, "/b") leaves 9 without a
// path and frees "/a".
void IdTable::attach(int64_t id, const std::string& relPath)
{
    auto held = m_ids.find(relPath);
    if (held != m_ids.end() && held->second != id)
        m_paths.erase(held->second);
    auto old = m_paths.find(id);
    if (old != m_paths.end() && old->second != relPath)
        m_ids.erase(old->second);
    m_ids[relPath] = id;
    m_paths[id] = relPath;
    ++m_generation;
}

void IdTable::move(const std::string& from, const std::string& to)
{
    // Entries are taken out first and attached after the loop, so new paths cannot be met again by
    // it. From "/a" to "/b/c", "/a/x" becomes "/b/c/x".
    std::vector<std::pair<std::string, int64_t>> moved;
    for (auto it = m_ids.begin(); it != m_ids.end();) {
        if (from != "/" && underPrefix(it->first, from)) {
            moved.emplace_back(to + it->first.substr(from.size()), it->second);
            m_paths.erase(it->second);
            it = m_ids.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& [path, id] : moved)
        attach(id, path);
    ++m_generation;
}

int64_t IdTable::idFor(const std::string& relPath)
{
    return idFor(relPath, identityAt(relPath));
}

int64_t IdTable::idFor(const std::string& relPath, const FileIdentity& now)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_ids.find(relPath);
    if (it != m_ids.end()) {
        const int64_t id = it->second;
        // With no identity to compare, the path alone decides.
        if (!now.known())
            return id;
        auto known = m_identity.find(id);
        if (known == m_identity.end()) {
            remember(id, now);
            return id;
        }
        if (known->second == now)
            return id;
        // Another file holds the name now; the id stays with its own file.
        detach(id);
    }
    if (now.known()) {
        auto same = m_byIdentity.find(now);
        if (same != m_byIdentity.end()) {
            const int64_t id = same->second;
            auto was = m_paths.find(id);
            if (was == m_paths.end()) {
                attach(id, relPath);
                return id;
            }
            // The old path no longer leads to this file, so it was moved, not linked twice.
            if (identityAt(was->second) != now) {
                // Copied because move erases the map entry that was points to.
                const std::string from = was->second;
                move(from, relPath);   // moved here by other means, with what it holds
                return id;
            }
            // A second name of the same file (a hard link) is an entry of its own.
        }
    }
    const int64_t id = m_next++;
    m_ids[relPath] = id;
    m_paths[id] = relPath;
    if (now.known())
        remember(id, now);
    return id;
}

int64_t IdTable::find(const std::string& relPath) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_ids.find(relPath);
    // 0 means the path has no id.
    return it == m_ids.end() ? 0 : it->second;
}

bool IdTable::pathFor(int64_t id, std::string& relPath)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto p = m_paths.find(id);
    auto known = m_identity.find(id);
    if (p != m_paths.end()) {
        const FileIdentity now = identityAt(p->second);
        if (known == m_identity.end()) {
            if (now.known())
                remember(id, now);   // the file came after its id
            relPath = p->second;
            return true;
        }
        if (now == known->second) {
            relPath = p->second;
            return true;
        }
    } else if (known == m_identity.end()) {
        // Neither a path nor an identity is left to look for.
        return false;
    }
    // Its file left the path by other means than the device's commands.
    std::string found;
    if (!search(known->second, found)) {
        forget(id);
        return false;
    }
    if (p != m_paths.end()) {
        const std::string from = p->second;
        move(from, found);   // a folder's entries went with it
    } else {
        attach(id, found);
    }
    relPath = found;
    return true;
}

void IdTable::rename(const std::string& from, const std::string& to)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    move(from, to);
}

void IdTable::remove(const std::string& relPath)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_generation;
    // Collected first, as forget erases from the map being looped over.
    std::vector<int64_t> gone;
    for (const auto& [path, id] : m_ids) {
        if (relPath != "/" && underPrefix(path, relPath))
            gone.push_back(id);
    }
    for (int64_t id : gone)
        forget(id);
}

bool IdTable::bind(const std::string& relPath, int64_t id)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto held = m_paths.find(id);
    // An id in use at another path is refused before anything changes.
    if (held != m_paths.end() && held->second != relPath)
        return false;
    // The entry's id before is no id of it any more.
    auto prior = m_ids.find(relPath);
    if (prior != m_ids.end() && prior->second != id)
        forget(prior->second);
    attach(id, relPath);
    const FileIdentity now = identityAt(relPath);
    if (now.known())
        remember(id, now);
    return true;
}

} // namespace sim

#include "simpaths.h"

#include <sys/stat.h>

#include <cerrno>
#include <map>
#include <mutex>

#include <system_error>

namespace sim {

namespace fs = std::filesystem;

namespace {

bool badChar(unsigned char c)
{
    return c < 0x20 || c == 0x7f;
}

} // namespace

std::string safeName(const std::string& name)
{
    const size_t cut = name.find_last_of("/\\");
    std::string base = cut == std::string::npos ? name : name.substr(cut + 1);
    std::string out;
    for (unsigned char c : base)
        if (!badChar(c))
            out += char(c);
    if (out.size() > 255) {
        size_t n = 255;
        while (n > 0 && (static_cast<unsigned char>(out[n]) & 0xC0) == 0x80)
            --n;
        out.resize(n);
    }
    if (out == "." || out == "..")
        return std::string();
    return out;
}

bool normalizeRel(const std::string& in, std::string& out)
{
    out.clear();
    size_t i = 0;
    while (i <= in.size()) {
        size_t j = in.find('/', i);
        if (j == std::string::npos)
            j = in.size();
        const std::string part = in.substr(i, j - i);
        i = j + 1;
        if (part.empty() || part == ".")
            continue;
        if (part == ".." || part.find('\\') != std::string::npos)
            return false;
        for (unsigned char c : part)
            if (badChar(c))
                return false;
        out += "/" + part;
    }
    if (out.empty())
        out = "/";
    return true;
}

namespace {

// The device folder as the file system names it, kept per root: every path
// of every request is checked against it, and it does not move while the
// server runs. A root not made yet is not kept.
bool canonicalRoot(const fs::path& root, fs::path& out)
{
    static std::mutex mutex;
    static std::map<std::string, fs::path> known;
    const std::string key = root.string();
    {
        std::lock_guard<std::mutex> lock(mutex);
        auto it = known.find(key);
        if (it != known.end()) {
            out = it->second;
            return true;
        }
    }
    std::error_code ec;
    fs::path base = fs::weakly_canonical(root, ec);
    if (ec)
        return false;
    if (!base.has_filename() && base.has_parent_path() && base != base.root_path())
        base = base.parent_path();   // drop a trailing separator
    out = base;
    if (fs::is_directory(base, ec)) {
        std::lock_guard<std::mutex> lock(mutex);
        known.emplace(key, base);
    }
    return true;
}

bool underBase(const fs::path& base, const fs::path& real)
{
    // Component-wise prefix check, so "/dev1" does not pass for root "/dev".
    auto r = base.begin();
    auto p = real.begin();
    for (; r != base.end(); ++r, ++p) {
        if (p == real.end() || *p != *r)
            return false;
    }
    return true;
}

} // namespace

bool resolveUnder(const fs::path& root, const std::string& rel, fs::path& out)
{
    std::string norm;
    if (!normalizeRel(rel, norm))
        return false;
    fs::path base;
    if (!canonicalRoot(root, base))
        return false;
    const fs::path joined = norm == "/" ? base : base / norm.substr(1);
    // The path is its own real name when no component below the root is a
    // link (it has no "." or ".." left): a look at each of them, where a
    // full resolution reads every component from "/" again. A link, or a
    // component that cannot be looked at, is resolved in full.
    bool plain = true;
    for (size_t at = 1; at <= norm.size() && norm != "/"; ++at) {
        if (at != norm.size() && norm[at] != '/')
            continue;
        struct stat st {};
        const fs::path prefix = base / norm.substr(1, at - 1);
        if (::lstat(prefix.c_str(), &st) != 0) {
            // Missing from here on: the rest is taken as it is written.
            plain = errno == ENOENT || errno == ENOTDIR;
            break;
        }
        if (S_ISLNK(st.st_mode)) {
            plain = false;
            break;
        }
    }
    if (!plain) {
        std::error_code ec;
        const fs::path real = fs::weakly_canonical(joined, ec);
        if (ec || !underBase(base, real))
            return false;
    }
    out = joined;
    return true;
}

std::string joinRel(const std::string& dirRel, const std::string& name)
{
    if (dirRel.empty() || dirRel == "/")
        return "/" + name;
    return dirRel + "/" + name;
}

int64_t mtimeMsOf(const fs::path& p)
{
    struct stat st;
    if (::stat(p.c_str(), &st) != 0)
        return 0;
    return int64_t(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
}

} // namespace sim

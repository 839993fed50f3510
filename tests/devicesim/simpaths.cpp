#include "simpaths.h"

#include <sys/stat.h>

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

bool resolveUnder(const fs::path& root, const std::string& rel, fs::path& out)
{
    std::string norm;
    if (!normalizeRel(rel, norm))
        return false;
    std::error_code ec;
    fs::path base = fs::weakly_canonical(root, ec);
    if (ec)
        return false;
    if (!base.has_filename() && base.has_parent_path() && base != base.root_path())
        base = base.parent_path();   // drop a trailing separator
    const fs::path joined = norm == "/" ? base : base / norm.substr(1);
    const fs::path real = fs::weakly_canonical(joined, ec);
    if (ec)
        return false;
    // Component-wise prefix check, so "/dev1" does not pass for root "/dev".
    auto r = base.begin();
    auto p = real.begin();
    for (; r != base.end(); ++r, ++p) {
        if (p == real.end() || *p != *r)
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

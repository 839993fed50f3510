#include "devicefolder.h"

#include "recyclebin.h"
#include "simpaths.h"

#include <algorithm>
#include <chrono>

namespace sim {

namespace {

int64_t mtimeMsOf(const fs::path& p)
{
    std::error_code ec;
    const auto t = fs::last_write_time(p, ec);
    if (ec)
        return 0;
    const auto sys = std::chrono::time_point_cast<std::chrono::milliseconds>(
        t - fs::file_time_type::clock::now() + std::chrono::system_clock::now());
    return sys.time_since_epoch().count();
}

} // namespace

bool listFolder(SimDevice& dev, const std::string& rel, std::vector<FolderEntry>& out)
{
    out.clear();
    std::string norm;
    fs::path dir;
    std::error_code ec;
    if (!normalizeRel(rel, norm) || !resolveUnder(dev.root, norm, dir) || !fs::is_directory(dir, ec))
        return false;
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        const std::string name = e.path().filename().string();
        const std::string childRel = joinRel(norm, name);
        fs::path checked;
        if (!resolveUnder(dev.root, childRel, checked))
            continue;   // a link leading out of the folder is not shown
        FolderEntry f;
        f.name = name;
        f.rel = childRel;
        f.isDir = e.is_directory(ec);
        f.size = f.isDir ? 0 : int64_t(e.file_size(ec));
        if (ec)
            f.size = 0;
        f.mtimeMs = mtimeMsOf(e.path());
        f.id = dev.ids.idFor(childRel);
        out.push_back(f);
    }
    std::sort(out.begin(), out.end(), [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
    return !ec;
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
    if (newRel == from)
        return true;
    if (newRel.compare(0, from.size() + 1, from + "/") == 0) {
        error = "cannot move a folder into itself";
        return false;
    }
    if (!resolveUnder(dev.root, newRel, dst) || fs::exists(fs::symlink_status(dst, ec))) {
        error = "target exists";
        return false;
    }
    fs::rename(src, dst, ec);
    if (ec) {
        error = ec.message();
        return false;
    }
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
    FolderEntry gone;
    gone.name = src.filename().string();
    gone.isDir = fs::is_directory(src, ec);
    std::error_code sizeError;
    gone.size = gone.isDir ? 0 : int64_t(fs::file_size(src, sizeError));
    if (sizeError)
        gone.size = 0;
    gone.mtimeMs = mtimeMsOf(src);
    gone.id = dev.ids.idFor(norm);
    const fs::path bin = state.stateRoot / "recycle" / dev.id;
    fs::create_directories(bin, ec);
    const std::string base = src.filename().string();
    fs::path dst = bin / base;
    for (int n = 1; fs::exists(fs::symlink_status(dst, ec)) && n < 100000; ++n)
        dst = bin / (base + "." + std::to_string(n));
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

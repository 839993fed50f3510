#include "fileindex.h"

#include "simpaths.h"

#include <algorithm>

#include <sys/stat.h>

namespace sim {

namespace {

    // Lists kept per walk; a search names a list of its own.
    constexpr size_t kMaxWholeLists = 32;

    // Whether every folder the walk saw is as it was then.
    bool foldersAsWalked(SimDevice& dev, const WholeDeviceIndex& index)
    {
        if (dev.ids.generation() != index.idGeneration)
            return false;
        for (const WholeDeviceIndex::Folder& f : index.folders) {
            ++dev.visited;
            struct stat st {};
            fs::path dir;
            if (!resolveUnder(dev.root, f.rel, dir) || ::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)
                || uint64_t(st.st_ino) != f.inode || nsOfStamp(st.st_mtim) != f.mtimeNs)
                return false;
        }
        return true;
    }

    // Walks the device again; the walk is kept only when no folder changed
    // within a tick of the clock before it began.
    void walkWholeAgain(SimDevice& dev, WholeDeviceIndex& index)
    {
        index.lists.clear();
        index.idGeneration = dev.ids.generation();
        index.builtNs = wallNowNs();
        auto entries = std::make_shared<std::vector<FolderEntry>>();
        walkEntries(dev, "/", [&](const FolderEntry& e) { entries->push_back(e); });
        index.entries = entries;
        index.folders.clear();
        index.kept = true;
        const auto stamp = [&](const std::string& rel) {
            struct stat st {};
            fs::path dir;
            if (!resolveUnder(dev.root, rel, dir) || ::stat(dir.c_str(), &st) != 0
                || nsOfStamp(st.st_mtim) >= index.builtNs - kRacyNs)
                index.kept = false;
            index.folders.push_back({rel, uint64_t(st.st_ino), nsOfStamp(st.st_mtim)});
        };
        stamp("/");
        for (const FolderEntry& e : *entries)
            if (e.isDir)
                stamp(e.rel);
    }

    Listing wholeListOf(WholeDeviceIndex& index, const std::string& key, bool cacheable,
        const std::function<bool(const FolderEntry&)>& keep, SortBy by, bool ascending)
    {
        if (cacheable) {
            auto it = index.lists.find(key);
            if (it != index.lists.end())
                return it->second;
        }
        auto list = std::make_shared<std::vector<FolderEntry>>();
        for (const FolderEntry& e : *index.entries)
            if (keep(e))
                list->push_back(e);
        sortEntries(*list, by, ascending);
        if (cacheable && index.kept) {
            if (index.lists.size() >= kMaxWholeLists)
                index.lists.clear();
            index.lists[key] = list;
        }
        return list;
    }

} // namespace

Listing wholeDeviceList(SimDevice& dev, const std::string& key, bool cacheable,
    const std::function<bool(const FolderEntry&)>& keep, SortBy by, bool ascending, size_t first, size_t count)
{
    WholeDeviceIndex& index = dev.wholeIndex;
    // Held through a walk: pages asked at once wait for one walk, not each its own.
    std::lock_guard<std::mutex> lock(index.mutex);
    const bool kept = index.kept && foldersAsWalked(dev, index);
    if (!kept)
        walkWholeAgain(dev, index);
    Listing list = wholeListOf(index, key, cacheable, keep, by, ascending);
    if (!kept)
        return list;
    dev.visited += first < list->size() ? std::min(count, list->size() - first) : 0;
    if (entriesAsListed(dev, *list, first, count, index.builtNs))
        return list;
    walkWholeAgain(dev, index);
    return wholeListOf(index, key, cacheable, keep, by, ascending);
}

} // namespace sim

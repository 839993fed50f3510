/*
 * Keeps a list of recycled entries per device, in order of arrival, and sorts only the copy handed
 * to callers. Just the records are handled here; the stored files are left to the callers.
 */
#include "recyclebin.h"

#include "simstores.h"

#include <algorithm>

namespace sim {

namespace {

PerDevice<std::vector<RecycledEntry>>& bins()
{
    static PerDevice<std::vector<RecycledEntry>> b;
    return b;
}

} // namespace

void recycleAdd(const SimDevice& dev, const RecycledEntry& entry)
{
    bins().with(dev, [&](std::vector<RecycledEntry>& bin) { bin.push_back(entry); });
}

std::vector<RecycledEntry> recycledEntries(const SimDevice& dev)
{
    std::vector<RecycledEntry> out = bins().with(dev, [](std::vector<RecycledEntry>& bin) { return bin; });
    // Later deletions first, also within one millisecond.
    std::reverse(out.begin(), out.end());
    // The sort is stable, so equal times keep the reversed order: A, B, C added with times 5, 5, 7
    // come out as C, B, A.
    std::stable_sort(out.begin(), out.end(),
        [](const RecycledEntry& a, const RecycledEntry& b) { return a.deleteTimeMs > b.deleteTimeMs; });
    return out;
}

// When no entry has the id, out is left unchanged.
bool recycleTake(const SimDevice& dev, int64_t id, RecycledEntry& out)
{
    return bins().with(dev, [&](std::vector<RecycledEntry>& bin) {
        auto it = std::find_if(bin.begin(), bin.end(), [id](const RecycledEntry& e) { return e.id == id; });
        if (it == bin.end())
            return false;
        out = *it;
        bin.erase(it);
        return true;
    });
}

// The entry keeps its deleteTimeMs, so it lists by its old time again.
void recycleReturn(const SimDevice& dev, const RecycledEntry& entry) { recycleAdd(dev, entry); }

} // namespace sim

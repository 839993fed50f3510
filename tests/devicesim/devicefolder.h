// Real effects on a device's folder for handlers: listing with ids, rename or
// move, and delete into a recycle folder kept outside the served folder. Every
// path is device-relative ("/docs/a.txt") and checked to stay under the root;
// names from requests are reduced to one safe component. Ids follow the entry.
#pragma once

#include "simstate.h"

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace sim {

struct FolderEntry {
    std::string name;
    std::string rel;       // device-relative path
    bool isDir = false;
    int64_t size = 0;      // 0 for folders
    int64_t mtimeMs = 0;   // last change, ms since the epoch
    int64_t id = 0;        // 64-bit id from the device's table
};

// Entries of a folder, sorted by name. False when rel is not a folder under the root.
bool listFolder(SimDevice& dev, const std::string& rel, std::vector<FolderEntry>& out);

using Listing = std::shared_ptr<const std::vector<FolderEntry>>;

// A folder or file changed this close before a listing may change again within
// the same tick of the file system's clock, unseen: such a listing is not kept.
constexpr int64_t kRacyNs = 2'000'000'000;
int64_t nsOfStamp(const struct timespec& t);
int64_t wallNowNs();
// Whether the entries first..first+count are as they were listed at builtNs:
// the same kind and size, and not changed since a little before the listing.
bool entriesAsListed(const SimDevice& dev, const std::vector<FolderEntry>& entries, size_t first, size_t count,
    int64_t builtNs);

// The folder's entries (listFolder) after arrange has filtered and sorted them,
// from the device's listing cache while the folder, its id table and the
// entries first..first+count (the page about to be sent) are as they were;
// order names what arrange does. False when rel is not a folder under the root.
bool sortedListing(SimDevice& dev, const std::string& rel, const std::string& order,
    const std::function<void(std::vector<FolderEntry>&)>& arrange, size_t first, size_t count, Listing& out);

// Moves fromRel into toDirRel under newName (empty: keep the name). False with
// a reason when the source is missing, the target exists or a path is refused.
bool moveEntry(SimDevice& dev, const std::string& fromRel, const std::string& toDirRel, const std::string& newName,
               std::string& newRel, std::string& error);

// Moves an entry to <state root>/recycle/<device id>/ under a unique name and
// into the recycle bin's index (recyclebin.h); the ids under it are dropped, its
// own id waits in the index.
bool recycleEntry(SimState& state, SimDevice& dev, const std::string& rel, std::string& error);

} // namespace sim

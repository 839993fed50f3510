// The device's recycle bin: what recycleEntry (devicefolder.h) takes out of the
// device folder waits in <state root>/recycle/<device id>/ with its former
// place, its id and the time it was deleted, until it is restored or deleted for
// good (cmd_recycle.cpp).
#pragma once

#include "simstate.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sim {

struct RecycledEntry {
    int64_t id = 0;           // the id it had, and has again when restored
    std::string name;
    std::string fromRel;      // where it was in the device folder
    fs::path stored;          // where it waits
    bool isDir = false;
    int64_t size = 0;
    int64_t mtimeMs = 0;
    int64_t deleteTimeMs = 0;
};

void recycleAdd(const SimDevice& dev, const RecycledEntry& entry);
// The bin's entries, last deleted first.
std::vector<RecycledEntry> recycledEntries(const SimDevice& dev);
// Takes the entry with id out of the bin's index; false when it holds none.
bool recycleTake(const SimDevice& dev, int64_t id, RecycledEntry& out);
// Puts an entry taken out back (a restore that failed).
void recycleReturn(const SimDevice& dev, const RecycledEntry& entry);

} // namespace sim

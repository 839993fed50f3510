// Helpers shared by the handlers of what a device keeps besides its folder:
// recycle bin, labels, safe box, user shares, download and copy tasks, public
// groups. Each of those handler files keeps its state per device in a
// PerDevice<T> (simstores.h).
#pragma once

#include "devicefolder.h"
#include "registry.h"
#include "simstores.h"

#include <json/json.h>

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace sim {

// Reply codes of the device beside 1 (success).
namespace code {
    constexpr int NotFound = 1004;
    constexpr int Exists = 1005;
    constexpr int BadName = 1006;
    constexpr int Refused = 1007;
    constexpr int WrongPassword = 1010;
    constexpr int NoPassword = 1011;
} // namespace code

// One page of a list: pages count from 1 (0 or less counts as 1), the page size
// is bounded to 1..1000.
struct Page {
    int64_t pageNo = 1;
    int64_t pageSize = 60;
    int64_t totalPages = 0;
    size_t first = 0;   // entries [first, last) are on the page
    size_t last = 0;
};
Page pageByNumber(int64_t pageNo, int64_t pageSize, size_t total);
// The page that starts at offset (rows already held, from 0).
Page pageByOffset(int64_t offset, int64_t pageSize, size_t total);
Json::Value sliceOf(const std::vector<Json::Value>& items, const Page& page);

// Whether word occurs in text, whatever the case of ASCII letters; an empty
// word occurs everywhere.
bool containsText(const std::string& text, const std::string& word);
int64_t nowMs();

// The device entries an array of ids names (the root is none). Replies
// NotFound and returns false at the first id that names no entry; a null or
// missing array names nothing.
bool entriesOfIds(Context& ctx, const Json::Value& ids, std::vector<FolderEntry>& out);

// The non-empty array under key; replies Refused ("no <what> named") and
// returns nullptr when there is none: a device never reads an empty or missing
// list as "all of them".
const Json::Value* namedList(Context& ctx, const char* key, const char* what);

// Whether rel is dir or lies under it.
bool isUnder(const std::string& rel, const std::string& dir);

} // namespace sim

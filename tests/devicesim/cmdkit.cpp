/*
 * Works out pages of lists and checks the ids and lists that requests name. A page is computed
 * from the row count alone, and sliceOf then copies its range, so the count should be that of the
 * list being cut. The request checks send the error reply themselves, and their callers only have
 * to return.
 */
#include "cmdkit.h"

#include "filecatalog.h"

#include <algorithm>
#include <cctype>
#include <chrono>

namespace sim {

namespace {

// Clamps the size first, which keeps the division from being by zero. The page count is rounded
// up: 61 rows of 60 give (61 + 59) / 60 = 2, and no rows give 0.
Page bounded(int64_t pageSize, size_t total)
{
    Page p;
    p.pageSize = std::clamp<int64_t>(pageSize, 1, 1000);
    p.totalPages = (int64_t(total) + p.pageSize - 1) / p.pageSize;
    return p;
}

std::string lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

} // namespace

Page pageByNumber(int64_t pageNo, int64_t pageSize, size_t total)
{
    Page p = bounded(pageSize, total);
    p.pageNo = std::max<int64_t>(pageNo, 1);
    // A page past the end starts at total and comes out empty: page 4 of 130 rows at 60 gives
    // first = last = 130.
    const int64_t first = std::min<int64_t>((p.pageNo - 1) * p.pageSize, int64_t(total));
    p.first = size_t(first);
    p.last = size_t(std::min<int64_t>(first + p.pageSize, int64_t(total)));
    return p;
}

Page pageByOffset(int64_t offset, int64_t pageSize, size_t total)
{
    Page p = bounded(pageSize, total);
    const int64_t first = std::clamp<int64_t>(offset, 0, int64_t(total));
    // The offset need not lie on a page boundary: 130 at size 60 reports page 3 but still starts
    // at row 130.
    p.pageNo = first / p.pageSize + 1;
    p.first = size_t(first);
    p.last = size_t(std::min<int64_t>(first + p.pageSize, int64_t(total)));
    return p;
}

Json::Value sliceOf(const std::vector<Json::Value>& items, const Page& page)
{
    Json::Value list(Json::arrayValue);
    for (size_t i = page.first; i < page.last && i < items.size(); ++i)
        list.append(items[i]);
    return list;
}

bool containsText(const std::string& text, const std::string& word)
{
    return word.empty() || lower(text).find(lower(word)) != std::string::npos;
}

int64_t nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

bool entriesOfIds(Context& ctx, const Json::Value& ids, std::vector<FolderEntry>& out)
{
    if (!ids.isNull() && !ids.isArray()) {
        ctx.reply(code::Refused, "ids are not a list");
        return false;
    }
    for (const Json::Value& v : ids) {
        std::string rel;
        FolderEntry e;
        if (!v.isIntegral() || !ctx.pathOfId(v.asInt64(), rel) || rel == "/" || !entryAt(*ctx.device, rel, e)) {
            ctx.reply(code::NotFound, "file not found");
            return false;
        }
        // Entries found before a failing id stay in out, so callers use it only on true.
        out.push_back(e);
    }
    return true;
}

const Json::Value* namedList(Context& ctx, const char* key, const char* what)
{
    const Json::Value& list = ctx.body[key];
    if (!list.isArray() || list.empty()) {
        ctx.reply(code::Refused, std::string("no ") + what + " named");
        return nullptr;
    }
    return &list;
}

bool isUnder(const std::string& rel, const std::string& dir)
{
    return rel == dir || (rel.size() > dir.size() && rel.compare(0, dir.size(), dir) == 0 && rel[dir.size()] == '/');
}

} // namespace sim

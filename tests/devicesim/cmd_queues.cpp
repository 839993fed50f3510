// Folder listing and folder creation as the transfer queues use them beyond
// the device's own folders and attached storages (cmd_files.cpp,
// cmd_storage.cpp): files shared by other users, share links and public
// groups, and the folder chains of uploads, all backed by real folders of the
// device folder.
//
// Where things live in the device folder:
//   shared and linked folders   by id (0: the root)
//   outside storages            "/storage/usb", "/storage/sd", "/storage/samba"
//   public group g              "/.pubgroups/<g>" (folder id 0 of the group)
// A display name can be set for any entry these listings show (control call
// names/set), so that tests can hand the client names no real file can carry
// ("../x", "a/b").
#include "cmdkit.h"
#include "filecatalog.h"
#include "handlers.h"
#include "simgroups.h"

#include <algorithm>
#include <functional>
#include <mutex>

namespace sim {

namespace {

constexpr int kDefaultPageSize = 100;
constexpr int kMaxPageSize = 1000;
constexpr int kFolderNotFound = 404;
// The order a file list asks for by default (condition 3: last change).
constexpr int64_t kListingCondition = 3;
constexpr int kNameTaken = 2008;
constexpr int kBadName = 400;
constexpr const char* kGroups = "/.pubgroups";

std::mutex g_namesMutex;
std::map<std::string, std::string> g_names;   // "<deviceId>\n<rel>" -> name shown

std::string shownName(const SimDevice& dev, const FolderEntry& e)
{
    std::lock_guard<std::mutex> lock(g_namesMutex);
    auto it = g_names.find(dev.id + "\n" + e.rel);
    return it == g_names.end() ? e.name : it->second;
}

bool reservedAtRoot(const std::string& rel)
{
    return rel == kGroups || rel == "/storage";
}

std::string groupRoot(int64_t groupId)
{
    return std::string(kGroups) + "/" + std::to_string(groupId);
}

// The folder a request names: by id, with the root standing in for id 0.
bool folderOf(Context& ctx, int64_t id, const std::string& rootForZero, std::string& rel)
{
    if (id == 0) {
        rel = rootForZero;
    } else if (!ctx.pathOfId(id, rel)) {
        return false;
    }
    fs::path dir;
    std::error_code ec;
    if (!ctx.resolve(rel, dir))
        return false;
    if (rel != "/" && !fs::exists(dir, ec))
        fs::create_directories(dir, ec);   // the safe box and group roots appear on first use
    return fs::is_directory(dir, ec);
}

// The folder's entries but the reserved ones, arranged, for the page
// [first, first + count): from the device's listing cache while the folder is
// as it was, so that reading a large folder page by page lists it once, not
// once per page. order names what arrange does.
bool listing(Context& ctx, const std::string& rel, const std::string& order,
    const std::function<void(std::vector<FolderEntry>&)>& arrange, int64_t first, int count, Listing& out)
{
    const auto all = [&](std::vector<FolderEntry>& entries) {
        entries.erase(std::remove_if(entries.begin(), entries.end(),
                          [](const FolderEntry& e) { return reservedAtRoot(e.rel); }),
            entries.end());
        arrange(entries);
    };
    return sortedListing(*ctx.device, rel, "queues\n" + order, all, size_t(std::max<int64_t>(0, first)),
        size_t(std::max(0, count)), out);
}

Json::Value fileEntry(Context& ctx, const FolderEntry& e)
{
    Json::Value v(Json::objectValue);
    v["id"] = Json::Int64(e.id);
    v["name"] = shownName(*ctx.device, e);
    v["isFile"] = !e.isDir;
    v["filePath"] = e.rel;
    v["fileLen"] = Json::Int64(e.size);
    v["size"] = std::to_string(e.size);
    v["lastModified"] = Json::Int64(e.mtimeMs);
    v["createTime"] = Json::Int64(e.mtimeMs);
    v["ower"] = ctx.state.accessId;
    v["fileMd5"] = "";
    v["mime_type"] = e.isDir ? "" : "application/octet-stream";
    return v;
}

int pageSizeOf(Context& ctx)
{
    const int n = ctx.integer("pageSize", kDefaultPageSize);
    return n <= 0 ? kDefaultPageSize : std::min(n, kMaxPageSize);
}

int64_t pagesOf(size_t count, int pageSize)
{
    return int64_t((count + size_t(pageSize) - 1) / size_t(pageSize));
}

// Entries [from, from + n) of the listing, as entries of kind make.
template <typename Make>
Json::Value slice(Context& ctx, const std::vector<FolderEntry>& all, int64_t from, int n, Make make)
{
    Json::Value list(Json::arrayValue);
    for (int64_t i = std::max<int64_t>(0, from); i < int64_t(all.size()) && i < from + n; ++i)
        list.append(make(ctx, all[size_t(i)]));
    return list;
}

// getUserShareFilesForDir, getLinkDirPath: one page of a folder by id.
void folderPage(Context& ctx)
{
    std::string rel;
    if (!folderOf(ctx, ctx.int64("fileId"), "/", rel)) {
        ctx.reply(kFolderNotFound, "folder not found");
        return;
    }
    const int pageSize = pageSizeOf(ctx);
    const int64_t pageNo = std::max<int64_t>(1, ctx.int64("pageNo", 1));
    // In the order of every device listing: folders first, newest first.
    const auto arrange = [](std::vector<FolderEntry>& entries) {
        sortEntries(entries, sortByOf(kListingCondition), false);
    };
    Listing listed;
    if (!listing(ctx, rel, "shared", arrange, (pageNo - 1) * pageSize, pageSize, listed)) {
        ctx.reply(kFolderNotFound, "folder not found");
        return;
    }
    const std::vector<FolderEntry>& all = *listed;
    Json::Value data(Json::objectValue);
    data["totalPages"] = Json::Int64(pagesOf(all.size(), pageSize));
    data["pageNo"] = Json::Int64(pageNo);
    data["fileNum"] = Json::Int64(int64_t(all.size()));
    data["listPath"] = slice(ctx, all, (pageNo - 1) * pageSize, pageSize, fileEntry);
    ctx.ok(data);
}

void groupPage(Context& ctx)
{
    const int64_t groupId = ctx.int64("groupId");
    std::string rel;
    if (groupId <= 0 || !folderOf(ctx, ctx.int64("fileId"), groupRoot(groupId), rel)) {
        ctx.reply(kFolderNotFound, "folder not found");
        return;
    }
    const bool dirsOnly = ctx.flag("isDir"); // folders only, as the folder picker asks
    // In the order asked for, as the device's own folders: "isSort" true ascending.
    const int64_t condition = ctx.int64("condition", kListingCondition);
    const bool ascending = ctx.flag("isSort");
    // A keyword lists the folder's entries whose name holds it.
    const std::string word = ctx.str("keyValue");
    const auto arrange = [&](std::vector<FolderEntry>& entries) {
        if (dirsOnly)
            entries.erase(std::remove_if(entries.begin(), entries.end(), [](const FolderEntry& e) { return !e.isDir; }),
                entries.end());
        sortEntries(entries, sortByOf(condition), ascending);
        if (!word.empty())
            entries.erase(std::remove_if(entries.begin(), entries.end(),
                              [&](const FolderEntry& e) { return !containsText(e.name, word); }),
                entries.end());
    };
    const int pageSize = pageSizeOf(ctx);
    const int64_t offset = std::max<int64_t>(0, ctx.int64("offset"));
    Listing listed;
    const std::string order = "group\n" + std::to_string(dirsOnly) + std::to_string(condition) +
                              std::to_string(ascending) + "\n" + word;
    if (!listing(ctx, rel, order, arrange, offset, pageSize, listed)) {
        ctx.reply(kFolderNotFound, "folder not found");
        return;
    }
    const std::vector<FolderEntry>& all = *listed;
    Json::Value data(Json::objectValue);
    data["offset"] = Json::Int64(offset);
    data["totalNum"] = Json::Int64(int64_t(all.size()));
    data["totalPages"] = Json::Int64(pagesOf(all.size(), pageSize));
    Json::Value list = slice(ctx, all, offset, pageSize, fileEntry);
    for (auto& v : list) {
        v["groupId"] = Json::Int64(groupId);
        v["fileCatetory"] = 0;
    }
    data["listPath"] = list;
    ctx.ok(data);
}

// A free name in dir: "a", "a(1)", "a(2)", ...
std::string freeFolderName(const fs::path& dir, const std::string& name)
{
    std::error_code ec;
    for (int n = 1; n < 10000; ++n) {
        const std::string candidate = name + "(" + std::to_string(n) + ")";
        if (!fs::exists(dir / candidate, ec))
            return candidate;
    }
    return std::string();
}

// createPubDir: one folder; a taken name is refused, with another proposed
// when the client asks for one.
void createOne(Context& ctx, const std::string& rootForZero)
{
    std::string parentRel;
    if (!folderOf(ctx, ctx.int64("parentId"), rootForZero, parentRel)) {
        ctx.reply(kFolderNotFound, "parent folder not found");
        return;
    }
    if (!mayAddAt(ctx, parentRel, code::Refused))
        return;
    const std::string name = safeName(ctx.str("dirName"));
    fs::path parent;
    fs::path target;
    std::error_code ec;
    if (name.empty() || !ctx.resolve(parentRel, parent) || !ctx.resolve(joinRel(parentRel, name), target)) {
        ctx.reply(kBadName, "invalid folder name");
        return;
    }
    if (fs::exists(fs::symlink_status(target, ec))) {
        Json::Value data(Json::objectValue);
        if (ctx.flag("backNewName"))
            data["backNewName"] = freeFolderName(parent, name);
        ctx.reply(kNameTaken, "a file or folder of that name exists", data);
        return;
    }
    fs::create_directory(target, ec);
    if (ec) {
        ctx.reply(kBadName, "cannot create the folder");
        return;
    }
    Json::Value data(Json::objectValue);
    data["dirId"] = Json::Int64(ctx.idOf(joinRel(parentRel, name)));
    ctx.ok(data);
}

// Creates the chain of folders under parentRel (existing ones are kept);
// lastRel receives the last one.
bool createChain(Context& ctx, const std::string& parentRel, std::string& lastRel)
{
    const Json::Value& names = ctx.body["folderNames"];
    if (!names.isArray() || names.empty())
        return false;
    std::string rel = parentRel;
    for (const auto& n : names) {
        const std::string name = n.isString() ? safeName(n.asString()) : std::string();
        fs::path dir;
        std::error_code ec;
        if (name.empty() || !ctx.resolve(joinRel(rel, name), dir))
            return false;
        rel = joinRel(rel, name);
        if (!fs::is_directory(dir, ec) && !fs::create_directory(dir, ec))
            return false;
    }
    lastRel = rel;
    return true;
}

void createMany(Context& ctx, const std::string& rootForZero)
{
    std::string parentRel;
    std::string last;
    if (!folderOf(ctx, ctx.int64("parentId"), rootForZero, parentRel)) {
        ctx.reply(kFolderNotFound, "parent folder not found");
        return;
    }
    if (!mayAddAt(ctx, parentRel, code::Refused))
        return;
    if (!createChain(ctx, parentRel, last)) {
        ctx.reply(kBadName, "cannot create the folders");
        return;
    }
    Json::Value data(Json::objectValue);
    data["dirId"] = Json::Int64(ctx.idOf(last));
    ctx.ok(data);
}

void createOutside(Context& ctx)
{
    std::string base;
    fs::path dir;
    std::error_code ec;
    if (!normalizeRel(ctx.str("externalPath"), base) || !ctx.resolve(base, dir)) {
        ctx.reply(kFolderNotFound, "outside folder not found");
        return;
    }
    fs::create_directories(dir, ec);
    std::string last;
    if (!createChain(ctx, base, last)) {
        ctx.reply(kBadName, "cannot create the folders");
        return;
    }
    Json::Value data(Json::objectValue);
    data["path"] = last;
    ctx.ok(data);
}

void setName(Context& ctx)
{
    SimDevice* dev = ctx.state.device(ctx.str("deviceId"));
    std::string rel;
    if (!dev || !normalizeRel(ctx.str("path"), rel)) {
        ctx.reply(404, "unknown device or path");
        return;
    }
    std::lock_guard<std::mutex> lock(g_namesMutex);
    g_names[dev->id + "\n" + rel] = ctx.str("name");
    ctx.ok();
}

} // namespace

void registerQueueCommands(Registry& r)
{
    r.deviceCommand("getUserShareFilesForDir", folderPage);
    r.deviceCommand("getLinkDirPath", folderPage);
    r.deviceCommand("getPubFileList", groupPage);
    r.deviceCommand("createPubDir", [](Context& ctx) { createOne(ctx, groupRoot(ctx.int64("groupId"))); });
    r.deviceCommand("createDirs", [](Context& ctx) { createMany(ctx, "/"); });
    r.deviceCommand("createPubDirs", [](Context& ctx) { createMany(ctx, groupRoot(ctx.int64("groupId"))); });
    r.deviceCommand("createExternalDirs", createOutside);
    r.control("names/set", setName);
    r.control("names/clear", [](Context& ctx) {
        std::lock_guard<std::mutex> lock(g_namesMutex);
        g_names.clear();
        ctx.ok();
    });
}

} // namespace sim

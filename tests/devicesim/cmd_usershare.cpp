// Files the device's users share with each other: with every user, or with
// chosen users. The client shares as the signed-in account; a test shares as
// another user through the control call usershare/add.
#include "cmdkit.h"
#include "devicemarks.h"
#include "filecatalog.h"
#include "handlers.h"
#include "simpaths.h"
#include "simusers.h"

#include <algorithm>
#include <set>

namespace sim {

namespace {

    // Rows on a page of the share lists below. Their handlers take only pageNo from the request,
    // so a client cannot choose another size.
    constexpr int64_t kSharePageSize = 60;

    // One shared file. The store holds at most one of these per file id, so sharing a file again
    // replaces its owner, time and audience together.
    struct Share {
        int64_t fileId = 0;
        std::string owner;
        int64_t shareTime = 0;
        int64_t order = 0;   // ties of shareTime: later shares first
        // Decides publicType alone: true gives 0 and false gives 2, whatever users holds.
        bool toAll = true;
        std::set<std::string> users;
    };

    // The shares of one device. put raises the counter for each share and cancelling does not
    // lower it, so a later share has the higher number even when two fall in the same millisecond.
    struct Shares {
        int64_t order = 0;
        std::map<int64_t, Share> byFile;
    };

    // One store for the whole process, built at the first call. The code below reaches a device's
    // part of it through with.
    PerDevice<Shares>& shares()
    {
        static PerDevice<Shares> s;
        return s;
    }

    // Records a share in one with call. An existing share of the file is overwritten and takes a
    // new order number, so sharing a file again moves it to the top of a newest-first list.
    void put(const SimDevice& dev, int64_t fileId, const std::string& owner, bool toAll,
        const std::set<std::string>& users)
    {
        shares().with(dev, [&](Shares& s) {
            Share& share = s.byFile[fileId];
            share.fileId = fileId;
            share.owner = owner;
            share.shareTime = nowMs();
            share.order = ++s.order;
            share.toAll = toAll;
            share.users = users;
        });
    }

    // A share joined with the entry its file has on disk at the time of the request.
    struct Shared {
        Share share;
        FolderEntry entry;
    };

    // The shares whose files are still on the device and that keep, newest
    // first (oldest first with isSort).
    std::vector<Shared> sharedWhere(Context& ctx, const std::function<bool(const Shared&)>& keep)
    {
        // The shares are copied out first, so the path lookups and disk checks below run after the
        // store's callback has ended.
        std::vector<Share> all
            = shares().with(*ctx.device, [](Shares& s) {
                  std::vector<Share> out;
                  for (const auto& [id, share] : s.byFile)
                      out.push_back(share);
                  return out;
              });
        std::vector<Shared> out;
        for (const Share& share : all) {
            Shared s;
            std::string rel;
            s.share = share;
            // The tests depend on their order: pathOfId fills rel, entryAt reads rel and fills
            // s.entry, and keep may look at both halves of s. A share whose file is gone is left
            // out of the list but stays in the store.
            if (ctx.pathOfId(share.fileId, rel) && entryAt(*ctx.device, rel, s.entry) && keep(s))
                out.push_back(s);
        }
        const bool oldestFirst = ctx.flag("isSort");
        std::sort(out.begin(), out.end(), [oldestFirst](const Shared& a, const Shared& b) {
            // Compares order and not shareTime, because each put on the device takes its own
            // number and so there are no ties.
            return oldestFirst ? a.share.order < b.share.order : a.share.order > b.share.order;
        });
        return out;
    }

    Json::Value userJson(const SimUser& u)
    {
        Json::Value o(Json::objectValue);
        o["accessId"] = u.accessId;
        o["headImg"] = u.headImg;
        o["markName"] = u.markName;
        return o;
    }

    // Builds on entryJson, which looks the share up again through publicTypeOf. The copied share's
    // values are written afterwards, so a row agrees with the share it was found by even if that
    // one has been cancelled meanwhile.
    Json::Value sharedJson(Context& ctx, const Shared& s)
    {
        Json::Value o = entryJson(*ctx.device, s.share.owner, s.entry);
        o["ower"] = s.share.owner;
        o["shareTime"] = Json::Int64(s.share.shareTime);
        o["publicType"] = s.share.toAll ? 0 : 2;
        return o;
    }

    // A page of shared files under listKey, with the page keys every share list has.
    Json::Value sharedPage(Context& ctx, const std::vector<Shared>& found, const char* listKey)
    {
        std::vector<Json::Value> items;
        for (const Shared& s : found)
            items.push_back(sharedJson(ctx, s));
        // With 130 files found and pageNo 3, the page holds rows 120 to 129 and totalPages is 3,
        // while totalNum stays 130.
        const Page page = pageByNumber(ctx.int64("pageNo"), kSharePageSize, items.size());
        Json::Value data(Json::objectValue);
        data["totalPages"] = Json::Int64(page.totalPages);
        data["pageNo"] = Json::Int64(page.pageNo);
        data["totalNum"] = Json::Int64(int64_t(items.size()));
        data[listKey] = sliceOf(items, page);
        return data;
    }

    void getShareFile(Context& ctx)
    {
        const std::vector<Shared> found = sharedWhere(ctx, [](const Shared&) { return true; });
        Json::Value data = sharedPage(ctx, found, "fileList");
        // Owners are taken from everything found and not from the page, so userList also names
        // users whose files are on other pages.
        std::set<std::string> owners;
        for (const Shared& s : found)
            owners.insert(s.share.owner);
        Json::Value users(Json::arrayValue);
        for (const SimUser& u : deviceUsers(ctx.state))
            if (owners.count(u.accessId))
                users.append(userJson(u));
        data["userList"] = users;
        ctx.ok(data);
    }

    void getUserShareFile(Context& ctx)
    {
        const std::string owner = ctx.str("accessId");
        ctx.ok(sharedPage(ctx, sharedWhere(ctx, [&](const Shared& s) { return s.share.owner == owner; }), "list"));
    }

    void findShareFile(Context& ctx)
    {
        const std::string word = ctx.str("keyValue");
        ctx.ok(sharedPage(
            ctx, sharedWhere(ctx, [&](const Shared& s) { return containsText(s.entry.name, word); }), "fileList"));
    }

    // The users who share, with how many files each.
    void getShareUserList(Context& ctx)
    {
        // Counted through sharedWhere, so a share whose file is gone adds nothing.
        std::map<std::string, int> counts;
        for (const Shared& s : sharedWhere(ctx, [](const Shared&) { return true; }))
            ++counts[s.share.owner];
        std::vector<Json::Value> items;
        for (const SimUser& u : deviceUsers(ctx.state)) {
            // Users without shares are left out instead of being listed with 0; rows keep the
            // order of deviceUsers.
            if (!counts.count(u.accessId))
                continue;
            Json::Value o = userJson(u);
            o["shareNum"] = counts[u.accessId];
            items.push_back(o);
        }
        const Page page = pageByNumber(ctx.int64("pageNo"), kSharePageSize, items.size());
        Json::Value data(Json::objectValue);
        data["totalPages"] = Json::Int64(page.totalPages);
        data["pageNo"] = Json::Int64(page.pageNo);
        data["totalNum"] = Json::Int64(int64_t(items.size()));
        data["list"] = sliceOf(items, page);
        ctx.ok(data);
    }

    // Whom the signed-in user can share with: the other users, and one group of them.
    void getShareUserAndGroupList(Context& ctx)
    {
        Json::Value users(Json::arrayValue);
        Json::Value members(Json::arrayValue);
        for (const SimUser& u : deviceUsers(ctx.state)) {
            if (u.accessId == ctx.state.accessId)
                continue;
            users.append(userJson(u));
            members.append(u.accessId);
        }
        Json::Value group(Json::objectValue);
        // The group is fixed and has the same members as userList, so it also leaves out the
        // signed-in user.
        group["gId"] = 1;
        group["gName"] = "Family";
        group["members"] = members;
        Json::Value data(Json::objectValue);
        data["userList"] = users;
        data["groupList"].append(group);
        ctx.ok(data);
    }

    // Resolves fileIds for the two share commands. On false the reply has already been given, so
    // the caller just returns; on true files holds at least one entry.
    bool filesToShare(Context& ctx, std::vector<FolderEntry>& files)
    {
        if (!entriesOfIds(ctx, ctx.body["fileIds"], files))
            return false;
        if (files.empty()) {
            ctx.reply(code::Refused, "no files named");
            return false;
        }
        return true;
    }

    void shareFileToAll(Context& ctx)
    {
        std::vector<FolderEntry> files;
        if (!filesToShare(ctx, files))
            return;
        // Reached only when every id was resolved, so a request with one unknown id shares
        // nothing.
        for (const FolderEntry& f : files)
            put(*ctx.device, f.id, ctx.state.accessId, true, {});
        ctx.ok();
    }

    void shareFileToUsers(Context& ctx)
    {
        std::vector<FolderEntry> files;
        if (!filesToShare(ctx, files))
            return;
        std::set<std::string> users;
        for (const Json::Value& v : ctx.body["accessIds"]) {
            SimUser u;
            // One unknown user ends the request before the first put, so no file is shared with
            // only some of the users named.
            if (!v.isString() || !deviceUser(ctx.state, v.asString(), u)) {
                ctx.reply(code::NotFound, "no such user");
                return;
            }
            // A set, so a user named twice is kept once.
            users.insert(u.accessId);
        }
        if (users.empty()) {
            ctx.reply(code::Refused, "no users named");
            return;
        }
        for (const FolderEntry& f : files)
            put(*ctx.device, f.id, ctx.state.accessId, false, users);
        ctx.ok();
    }

    // Every file named must be shared; then none of them is any more.
    void shareFileToCancel(Context& ctx)
    {
        const Json::Value* idsList = namedList(ctx, "fileIds", "files");
        if (!idsList)
            return;
        const Json::Value& ids = *idsList;
        // Checking and erasing happen in one callback, and the first pass finishes before the
        // second starts. If ids are 5 and 7 and only 5 is shared, nothing is erased and the reply
        // is NotFound. An id given twice passes, since its second erase finds nothing to do. The
        // ids are checked against the store and not the disk, so a share whose file is gone can
        // still be cancelled.
        const bool done = shares().with(*ctx.device, [&](Shares& s) {
            for (const Json::Value& v : ids)
                if (!v.isIntegral() || !s.byFile.count(v.asInt64()))
                    return false;
            for (const Json::Value& v : ids)
                s.byFile.erase(v.asInt64());
            return true;
        });
        if (done)
            ctx.ok();
        else
            ctx.reply(code::NotFound, "the file is not shared");
    }

} // namespace

// Uses find and not the index operator, so asking about an unshared file adds no record. entryJson
// asks this for each entry it writes.
int publicTypeOf(const SimDevice& dev, int64_t id)
{
    return shares().with(dev, [id](Shares& s) {
        auto it = s.byFile.find(id);
        return it == s.byFile.end() ? 1 : it->second.toAll ? 0 : 2;
    });
}

void registerUserShareCommands(Registry& r)
{
    r.deviceCommand("getShareFile", getShareFile);
    r.deviceCommand("getUserShareFile", getUserShareFile);
    r.deviceCommand("getShareUserList", getShareUserList);
    r.deviceCommand("getShareUserAndGroupList", getShareUserAndGroupList);
    r.deviceCommand("findShareFile", findShareFile);
    r.deviceCommand("shareFileToAll", shareFileToAll);
    r.device("/user/shareFileToUsers.json", "shareFileToUsers", shareFileToUsers);
    r.deviceCommand("shareFileToCancel", shareFileToCancel);
    // A share by any user of the device: {deviceId, path, owner, toAll (default true), users}.
    r.control("usershare/add", [](Context& ctx) {
        SimDevice* dev = ctx.state.device(ctx.str("deviceId"));
        std::string rel;
        SimUser owner;
        // rel and owner are filled by the tests themselves and may be used below only because all
        // three have passed.
        if (!dev || !normalizeRel(ctx.str("path"), rel) || !deviceUser(ctx.state, ctx.str("owner"), owner)) {
            ctx.reply(404, "unknown device, path or user");
            return;
        }
        ctx.device = dev;
        FolderEntry e;
        // The root is refused because entryAt gives it id 0, which does not come from the device's
        // id table.
        if (rel == "/" || !entryAt(*dev, rel, e)) {
            ctx.reply(404, "no such file");
            return;
        }
        std::set<std::string> users;
        for (const Json::Value& v : ctx.body["users"])
            if (v.isString())
                users.insert(v.asString());
        // toAll defaults to true, so a test that wants chosen users must send it as false; a users
        // list alone does not narrow the share.
        put(*dev, e.id, owner.accessId, ctx.flag("toAll", true), users);
        ctx.ok();
    });
}

} // namespace sim

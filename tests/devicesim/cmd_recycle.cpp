// The recycle bin: what deleteDirOrFile took out of the device folder, listed
// last deleted first, restored to where it was with its id, or deleted for good.
#include "cmdkit.h"
#include "filecatalog.h"
#include "handlers.h"
#include "recyclebin.h"
#include "simpaths.h"

namespace sim {

namespace {

    Json::Value recycledJson(Context& ctx, const RecycledEntry& r)
    {
        FolderEntry e;
        e.name = r.name;
        e.rel = r.fromRel;
        e.isDir = r.isDir;
        e.size = r.size;
        e.mtimeMs = r.mtimeMs;
        e.id = r.id;
        Json::Value o = entryJson(*ctx.device, ctx.state.accessId, e);
        o["deleteTime"] = Json::Int64(r.deleteTimeMs);
        return o;
    }

    void getRecycleList(Context& ctx)
    {
        std::vector<Json::Value> items;
        for (const RecycledEntry& r : recycledEntries(*ctx.device))
            items.push_back(recycledJson(ctx, r));
        const Page page = pageByNumber(ctx.int64("pageNo"), ctx.int64("pageSize", 60), items.size());
        Json::Value data(Json::objectValue);
        data["fileNum"] = Json::Int64(int64_t(items.size()));
        data["totalPages"] = Json::Int64(page.totalPages);
        data["pageNo"] = Json::Int64(page.pageNo);
        data["listPath"] = sliceOf(items, page);
        ctx.ok(data);
    }

    // The ids of "fileIds", every one in the bin; replies and returns false when
    // the list is missing or one is not there.
    bool binIds(Context& ctx, std::vector<int64_t>& ids)
    {
        const Json::Value* list = namedList(ctx, "fileIds", "files");
        if (!list)
            return false;
        for (const Json::Value& v : *list)
            ids.push_back(v.isIntegral() ? v.asInt64() : 0);
        return true;
    }

    // Back to its former folder (made again when it is gone) under its name, or
    // a free one when that is taken, with its id.
    bool restore(Context& ctx, const RecycledEntry& r, std::string& error)
    {
        const auto slash = r.fromRel.rfind('/');
        const std::string parentRel = slash == 0 ? std::string("/") : r.fromRel.substr(0, slash);
        fs::path parent;
        std::error_code ec;
        if (!ctx.resolve(parentRel, parent) || (fs::create_directories(parent, ec), ec)) {
            error = "cannot make the folder it was in";
            return false;
        }
        const std::string name = freeNameIn(parent, r.name);
        fs::path target;
        if (name.empty() || !ctx.resolve(joinRel(parentRel, name), target)) {
            error = "no free name";
            return false;
        }
        fs::rename(r.stored, target, ec);
        if (ec) {
            error = ec.message();
            return false;
        }
        ctx.device->ids.bind(joinRel(parentRel, name), r.id);
        return true;
    }

    // recoveryFiles and deleteRecycleFile: in order; the first id not in the bin
    // ends the command, what went before stays done.
    void forEachInBin(Context& ctx, bool restoring)
    {
        std::vector<int64_t> ids;
        if (!binIds(ctx, ids))
            return;
        for (int64_t id : ids) {
            RecycledEntry r;
            if (!recycleTake(*ctx.device, id, r)) {
                ctx.reply(code::NotFound, "not in the recycle bin");
                return;
            }
            std::string error;
            std::error_code ec;
            if (restoring ? !restore(ctx, r, error) : (fs::remove_all(r.stored, ec), bool(ec))) {
                recycleReturn(*ctx.device, r);
                ctx.reply(code::Refused, restoring ? error : ec.message());
                return;
            }
        }
        ctx.ok();
    }

    void oneKeyDelete(Context& ctx)
    {
        for (const RecycledEntry& r : recycledEntries(*ctx.device)) {
            RecycledEntry taken;
            std::error_code ec;
            if (recycleTake(*ctx.device, r.id, taken))
                fs::remove_all(taken.stored, ec);
        }
        ctx.ok();
    }

} // namespace

void registerRecycleCommands(Registry& r)
{
    r.deviceCommand("getRecycleList", getRecycleList);
    r.deviceCommand("oneKeyDelete", oneKeyDelete);
    r.deviceCommand("recoveryFiles", [](Context& ctx) { forEachInBin(ctx, true); });
    r.deviceCommand("deleteRecycleFile", [](Context& ctx) { forEachInBin(ctx, false); });
    // Forgets what the device keeps beside its folder (bin, labels, safe box,
    // shares, tasks, groups): {deviceId}.
    r.control("device/stores/reset", [](Context& ctx) {
        SimDevice* dev = ctx.state.device(ctx.str("deviceId"));
        if (!dev) {
            ctx.reply(404, "unknown device");
            return;
        }
        resetStores(*dev);
        std::error_code ec;
        fs::remove_all(ctx.state.stateRoot / "recycle" / dev->id, ec);
        ctx.ok();
    });
}

} // namespace sim

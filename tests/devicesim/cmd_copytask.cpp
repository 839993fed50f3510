// Copy tasks the device runs in the background. A test starts one with the
// control call copytask/add {deviceId, from, to, operationType (0 copy, 1
// move), type (copy kind), steps (default 2), fail (how many runs fail,
// default 0), failcode (default 2014)}; it answers the task's curOperId.
// Each read of the running list (copyFileLists) takes every running task one
// step; at its last step the copy happens for real, or the task fails with its
// failcode while it has failures left (or the copy itself fails: 404). Failed
// tasks wait in the failed list until retried or deleted.
#include "cmdkit.h"
#include "filecatalog.h"
#include "handlers.h"
#include "simpaths.h"

#include <algorithm>

namespace sim {

namespace {

    // A task between two calls is in one of these states. Status 0 marks a finished one, which
    // copyFileLists removes in the same read.
    constexpr int kRunning = 1;
    constexpr int kFailed = 2;

    // steps and configuredFailcode keep what the test asked for, while stepsLeft, failsLeft and
    // failcode change as the task runs. A retry restores stepsLeft but not failsLeft, so with fail
    // 2 the first two runs fail and the third copies.
    struct CopyTask {
        int64_t id = 0;
        int operationType = 0;
        int type = 1;
        int status = kRunning;
        std::string fromRel;
        std::string toRel;
        int stepsLeft = 2;
        int steps = 2;
        int failsLeft = 0;
        int failcode = 0;
        int configuredFailcode = 2014;
    };

    // The first id is 2^33 + 1 = 8589934593, whose low 32 bits are 1. next only grows, so an id is
    // not given out again after its task is gone.
    struct CopyTasks {
        // Task ids above 2^32: a client that cuts them to 32 bits names another task.
        int64_t next = (int64_t(1) << 33) + 1;
        std::vector<CopyTask> list;   // in the order started
    };

    PerDevice<CopyTasks>& copyTasks()
    {
        static PerDevice<CopyTasks> t;
        return t;
    }

    // Ends a run whose last step was taken. Planned failures are used up first and touch no files;
    // after them the copy is tried, and an error there makes a failed task that can be retried
    // like the others. Success only sets the status, because the caller is looping over the list
    // and erasing here would break that loop.
    void finish(Context& ctx, CopyTask& t)
    {
        if (t.failsLeft > 0) {
            --t.failsLeft;
            t.status = kFailed;
            t.failcode = t.configuredFailcode;
            return;
        }
        std::string newRel, error;
        if (!copyEntry(*ctx.device, t.fromRel, t.toRel, t.operationType == 1, newRel, error)) {
            t.status = kFailed;
            t.failcode = 404;
            return;
        }
        t.status = 0;   // done: leaves the lists
    }

    void copyFileLists(Context& ctx)
    {
        // Steps the tasks and returns a copy of the list, so the whole reply comes from one state.
        // With 2 steps, the first read takes stepsLeft from 2 to 1 and shows the task running; the
        // second takes it to 0, and the task is gone or shown as failed.
        std::vector<CopyTask> listed = copyTasks().with(*ctx.device, [&](CopyTasks& s) {
            for (CopyTask& t : s.list)
                if (t.status == kRunning && --t.stepsLeft <= 0)
                    finish(ctx, t);
            s.list.erase(std::remove_if(s.list.begin(), s.list.end(), [](const CopyTask& t) { return t.status == 0; }),
                s.list.end());
            return s.list;
        });
        int copies = 0;
        int moves = 0;
        std::vector<Json::Value> items;
        for (const CopyTask& t : listed) {
            // Failed tasks are listed too, with status 2, but only running ones are counted. The
            // counts cover the whole list, not just the page asked for.
            if (t.status == kRunning)
                ++(t.operationType == 1 ? moves : copies);
            Json::Value o(Json::objectValue);
            o["operationType"] = t.operationType;
            o["status"] = t.status;
            items.push_back(o);
        }
        const Page page = pageByNumber(ctx.int64("pageNo"), ctx.int64("pageSize", 20), items.size());
        Json::Value data(Json::objectValue);
        data["totalPages"] = Json::Int64(page.totalPages);
        data["fileNum"] = copies;
        data["mvfileNum"] = moves;
        data["listPath"] = sliceOf(items, page);
        ctx.ok(data);
    }

    // "/a/b.txt" gives "b.txt". Without a slash, rfind gives npos and npos + 1 wraps to 0, so the
    // whole text is returned.
    std::string lastName(const std::string& rel) { return rel.substr(rel.rfind('/') + 1); }

    void copyFileFailLists(Context& ctx)
    {
        const std::vector<CopyTask> failed = copyTasks().with(*ctx.device, [](CopyTasks& s) {
            std::vector<CopyTask> out;
            for (const CopyTask& t : s.list)
                if (t.status == kFailed)
                    out.push_back(t);
            return out;
        });
        std::vector<Json::Value> items;
        for (const CopyTask& t : failed) {
            Json::Value o(Json::objectValue);
            o["curOperId"] = Json::Int64(t.id);
            o["failcode"] = t.failcode;
            o["name"] = lastName(t.fromRel);
            o["num"] = 1;
            o["operationType"] = t.operationType;
            o["sourceFile"] = t.fromRel;
            o["tagFile"] = joinRel(t.toRel, lastName(t.fromRel));
            // 11 is the length of "/.pubgroups": the target "/.pubgroups/Team" gives "Team", and
            // "/docs" gives an empty name.
            o["groupName"] = t.toRel.compare(0, 11, "/.pubgroups") == 0 ? lastName(t.toRel) : std::string();
            o["type"] = t.type;
            items.push_back(o);
        }
        const Page page = pageByNumber(ctx.int64("pageNo"), ctx.int64("pageSize", 50), items.size());
        Json::Value data(Json::objectValue);
        data["totalPages"] = Json::Int64(page.totalPages);
        data["fileNum"] = Json::Int64(int64_t(items.size()));
        data["listPath"] = sliceOf(items, page);
        ctx.ok(data);
    }

    // retryCopyTask and deleteCopyFailLists: every id named must be a failed
    // task; then each runs again, or goes.
    void onFailed(Context& ctx, bool retry)
    {
        const Json::Value* idsList = namedList(ctx, "curOperIds", "tasks");
        if (!idsList)
            return;
        const Json::Value& ids = *idsList;
        const bool known = copyTasks().with(*ctx.device, [&](CopyTasks& s) {
            auto find = [&s](const Json::Value& v) {
                return std::find_if(s.list.begin(), s.list.end(), [&v](const CopyTask& t) {
                    // isIntegral comes first, so that an id sent as text matches nothing instead
                    // of being converted. A running task is not found either, which keeps retry
                    // and delete away from it.
                    return v.isIntegral() && t.id == v.asInt64() && t.status == kFailed;
                });
            };
            // A pass of its own before anything changes: one unknown or running id refuses the
            // request and leaves the other tasks as they were.
            for (const Json::Value& v : ids)
                if (find(v) == s.list.end())
                    return false;
            for (const Json::Value& v : ids) {
                auto it = find(v);
                if (!retry) {
                    s.list.erase(it);
                    continue;
                }
                it->status = kRunning;
                it->stepsLeft = it->steps;
                it->failcode = 0;
            }
            return true;
        });
        if (known)
            ctx.ok();
        else
            ctx.reply(code::NotFound, "no such failed task");
    }

    // Stops the running tasks of operationType (0: every running task).
    void cleanCopyFileLists(Context& ctx)
    {
        const int operationType = ctx.integer("operationType");
        copyTasks().with(*ctx.device, [&](CopyTasks& s) {
            s.list.erase(std::remove_if(s.list.begin(), s.list.end(),
                             [&](const CopyTask& t) {
                                 // Failed tasks stay; deleteCopyFailLists removes those.
                                 return t.status == kRunning && (operationType == 0 || t.operationType == operationType);
                             }),
                s.list.end());
        });
        ctx.ok();
    }

    void addTask(Context& ctx)
    {
        SimDevice* dev = ctx.state.device(ctx.str("deviceId"));
        if (!dev) {
            ctx.reply(404, "unknown device");
            return;
        }
        ctx.device = dev;
        CopyTask t;
        FolderEntry from, to;
        // The source may be a file or a folder, but the target must already be a folder. A source
        // that disappears later is noticed only when finish tries the copy.
        if (!normalizeRel(ctx.str("from"), t.fromRel) || !normalizeRel(ctx.str("to"), t.toRel)
            || !entryAt(*dev, t.fromRel, from) || !entryAt(*dev, t.toRel, to) || !to.isDir) {
            ctx.reply(404, "no such source or target folder");
            return;
        }
        t.operationType = ctx.integer("operationType");
        t.type = ctx.integer("type", 1);
        // At least 1, so steps 0 acts as 1: the first read of the running list ends the run.
        t.steps = t.stepsLeft = std::max(1, ctx.integer("steps", 2));
        t.failsLeft = ctx.integer("fail");
        t.configuredFailcode = ctx.integer("failcode", 2014);
        const int64_t id = copyTasks().with(*dev, [&](CopyTasks& s) {
            // The id must be set before push_back, because the list keeps its own copy of t.
            t.id = s.next++;
            s.list.push_back(t);
            return t.id;
        });
        Json::Value data(Json::objectValue);
        data["curOperId"] = Json::Int64(id);
        ctx.ok(data);
    }

} // namespace

void registerCopyTaskCommands(Registry& r)
{
    r.deviceCommand("copyFileLists", copyFileLists);
    r.deviceCommand("cleanCopyFileLists", cleanCopyFileLists);
    r.deviceCommand("copyFileFailLists", copyFileFailLists);
    r.deviceCommand("retryCopyTask", [](Context& ctx) { onFailed(ctx, true); });
    r.deviceCommand("deleteCopyFailLists", [](Context& ctx) { onFailed(ctx, false); });
    r.control("copytask/add", addTask);
}

} // namespace sim

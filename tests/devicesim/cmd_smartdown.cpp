// Downloads the device runs by itself, from a link (or magnet text) or a
// torrent file on the device, into a device folder or onto attached storage.
// A running task moves a quarter of its size each time the running list is
// read; at the end its file appears in the target folder. A resource whose
// query holds "size=N" downloads N bytes (64 KiB otherwise); one holding
// "fail=1" fails at its first step.
//
// Task states as the device reports them: 2 downloading, 3 paused, 5 failed,
// 6 finished (0 waiting, 1 fetching the torrent and 4 moving are never
// reached here). The running list
// (vType 1) holds every task not finished, in the order added; the finished
// list (vType 2) the finished ones, last finished first.
#include "cmdkit.h"
#include "filecatalog.h"
#include "handlers.h"
#include "simpaths.h"

#include <algorithm>
#include <fstream>

namespace sim {

namespace {

    // Of these states, advance() moves only kDownloading. kFinished alone decides which of the two
    // lists a task shows in, so paused and failed tasks stay in the running list until they are
    // deleted or restarted.
    constexpr int kDownloading = 2;
    constexpr int kPaused = 3;
    constexpr int kFailed = 5;
    constexpr int kFinished = 6;
    constexpr int64_t kDefaultSize = 64 * 1024;
    // Upper bound for a size taken from a resource, so a test link can't make writeFile() write
    // more than 16 MiB.
    constexpr int64_t kMaxSize = 16 * 1024 * 1024;

    // One download. It holds plain values, so the handlers copy tasks out of the with() callback
    // and build replies or delete files from the copies.
    struct Task {
        std::string downId;
        int taskId = 0;
        int status = kDownloading;
        std::string resource;
        std::string fileName;
        std::string targetRel;   // the folder the file goes to
        bool isExternal = false;
        int64_t size = 0;
        int progress = 0;        // percent
        bool fail = false;
        // 0 while nothing went wrong, 1 when the resource asked for a failure, 2 when the target
        // folder or a free file name could not be had. A restart sets it back to 0.
        int exception = 0;
        int64_t addedMs = 0;
        // Stays 0 until writeFile() succeeds; the finished list sorts on it.
        int64_t finishedMs = 0;
        std::string fileRel;     // the file written, once finished
    };

    struct Tasks {
        // Only ever counts up, so the downId of a deleted task is not given to a later one.
        int next = 1;
        std::vector<Task> list;   // in the order added
    };

    // The one store all the handlers share. It is built on first use and outlives each command,
    // which is what lets a task progress from one request to the next.
    PerDevice<Tasks>& tasks()
    {
        static PerDevice<Tasks> t;
        return t;
    }

    std::string queryValue(const std::string& resource, const std::string& key)
    {
        const auto q = resource.find('?');
        size_t at = q == std::string::npos ? resource.find(key + "=") : resource.find(key + "=", q);
        if (at == std::string::npos || (at > 0 && resource[at - 1] != '?' && resource[at - 1] != '&'))
            return std::string();
        at += key.size() + 1;
        // Without a further '&' find() gives npos, and npos - at is still longer than the rest, so
        // substr() runs to the end of the text.
        return resource.substr(at, resource.find('&', at) - at);
    }

    // The file name a link or magnet text gives its download.
    std::string nameOfResource(const std::string& resource)
    {
        // A "dn" value wins over the path, since magnet text has no path to take a name from.
        std::string name = queryValue(resource, "dn");
        if (name.empty()) {
            const std::string path = resource.substr(0, resource.find('?'));
            // Without a '/' rfind() gives npos, and npos + 1 wraps to 0, so the whole path becomes
            // the name.
            name = path.substr(path.rfind('/') + 1);
        }
        // The name comes from the client and later becomes a file name in the target folder, so it
        // goes through safeName() first. If nothing is left, "download" stands in.
        name = safeName(name);
        return name.empty() ? std::string("download") : name;
    }

    // The folder a new task writes to; replies and returns false when there is none.
    bool targetOf(Context& ctx, std::string& rel, bool& external)
    {
        external = ctx.flag("isExternal");
        FolderEntry dir;
        if (external) {
            // The 9 is the length of "/storage/". With its closing slash in the test, "/storage"
            // itself is refused and only paths below it pass.
            if (!normalizeRel(ctx.str("externalPath"), rel) || rel.compare(0, 9, "/storage/") != 0
                || !entryAt(*ctx.device, rel, dir) || !dir.isDir) {
                ctx.reply(code::NotFound, "no such folder on attached storage");
                return false;
            }
            return true;
        }
        // On the device's own side the folder comes as an id. Reserved paths get the same answer
        // as a folder that does not exist.
        if (!ctx.pathOfId(ctx.int64("saveDirId"), rel) || isReservedPath(rel) || !entryAt(*ctx.device, rel, dir)
            || !dir.isDir) {
            ctx.reply(code::NotFound, "folder not found");
            return false;
        }
        return true;
    }

    // Settles resource, name, target and size first, and touches the shared list only at the end,
    // so a refused request leaves no task and uses up no number. A non-empty "resource" takes
    // precedence over "fileId".
    void addTask(Context& ctx)
    {
        Task t;
        t.resource = ctx.str("resource");
        if (t.resource.empty()) {
            std::string rel;
            FolderEntry torrent;
            if (!ctx.pathOfId(ctx.int64("fileId"), rel) || !entryAt(*ctx.device, rel, torrent) || torrent.isDir) {
                ctx.reply(code::NotFound, "torrent file not found");
                return;
            }
            // Cuts the 8 characters of ".torrent": "film.torrent" has 12, so the first 4, "film",
            // remain. A file called just ".torrent" keeps its name, as the cut would leave
            // nothing.
            t.fileName = torrent.name.size() > 8 && torrent.name.compare(torrent.name.size() - 8, 8, ".torrent") == 0
                ? torrent.name.substr(0, torrent.name.size() - 8)
                : torrent.name;
            // Gives a torrent file a resource of its own, so the duplicate check below also
            // catches the same torrent path added twice.
            t.resource = "file:" + rel;
        } else if (t.resource.find("://") == std::string::npos && t.resource.compare(0, 7, "magnet:") != 0) {
            ctx.reply(code::BadName, "not a link");
            return;
        } else {
            t.fileName = nameOfResource(t.resource);
        }
        if (!targetOf(ctx, t.targetRel, t.isExternal))
            return;
        const std::string size = queryValue(t.resource, "size");
        // atoll() gives 0 for text that is no number, and the clamp lifts that to 1 byte.
        // "size=99999999" is cut to 16777216.
        t.size = size.empty() ? kDefaultSize : std::clamp<int64_t>(std::atoll(size.c_str()), 1, kMaxSize);
        t.fail = queryValue(t.resource, "fail") == "1";
        t.addedMs = nowMs();
        const bool added = tasks().with(*ctx.device, [&](Tasks& s) {
            // A finished task does not block a repeat of the same resource, but a paused or failed
            // one does; it has to be restarted or deleted first.
            for (const Task& other : s.list)
                if (other.resource == t.resource && other.status != kFinished)
                    return false;
            t.taskId = s.next++;
            t.downId = "down-" + std::to_string(t.taskId);
            s.list.push_back(t);
            return true;
        });
        if (added)
            ctx.ok();
        else
            ctx.reply(code::Exists, "that download is already a task");
    }

    // The file of a finished task, under a free name in its folder.
    void writeFile(Context& ctx, Task& t)
    {
        fs::path dir;
        std::error_code ec;
        // An empty name stands for both failures, a folder that no longer resolves and no free
        // name in it, so one branch handles them.
        const std::string name = ctx.resolve(t.targetRel, dir) ? freeNameIn(dir, t.fileName) : std::string();
        if (name.empty()) {
            t.status = kFailed;
            t.exception = 2;
            return;
        }
        std::ofstream out(dir / name, std::ios::binary | std::ios::trunc);
        const std::string block(4096, 'z');
        // The last block is cut to what is left. For 10000 bytes the writes are 4096, 4096 and
        // 1808, after which left is below zero and the loop ends.
        for (int64_t left = t.size; left > 0; left -= int64_t(block.size()))
            out.write(block.data(), std::streamsize(std::min<int64_t>(left, int64_t(block.size()))));
        // Keeps the name really used, which may differ from fileName when that was taken. Deleting
        // the file and looking up its id both go by this path.
        t.fileRel = joinRel(t.targetRel, name);
        t.status = kFinished;
        t.finishedMs = nowMs();
    }

    // One step for each downloading task, run when the running list is read. Progress goes 25, 50,
    // 75, 100, so the fourth read writes the file.
    void advance(Context& ctx, Tasks& s)
    {
        for (Task& t : s.list) {
            if (t.status != kDownloading)
                continue;
            // Tested before the progress is raised, so a task set to fail ends at 0 percent and
            // writes no file.
            if (t.fail) {
                t.status = kFailed;
                t.exception = 1;
                continue;
            }
            t.progress = std::min(100, t.progress + 25);
            if (t.progress == 100)
                writeFile(ctx, t);
        }
    }

    // The fields shared by the list and the detail replies. It changes nothing in the task, but
    // asking for the file's id goes through the device's id table.
    Json::Value taskJson(Context& ctx, const Task& t)
    {
        Json::Value o(Json::objectValue);
        o["downId"] = t.downId;
        o["taskId"] = t.taskId;
        o["status"] = t.status;
        o["fileType"] = 0;
        o["fileName"] = t.fileName;
        // Stops growing once the task is finished; for a paused or failed task it keeps counting
        // from the time it was added.
        o["totalTime"] = Json::Int64((t.status == kFinished ? t.finishedMs : nowMs()) - t.addedMs);
        o["progress"] = t.progress;
        o["exception"] = t.exception;
        // Multiplies before dividing to keep the fraction: 65536 * 25 / 100 is 16384. At the 16
        // MiB limit the product still fits easily in 64 bits.
        o["recvSize"] = Json::Int64(t.size * t.progress / 100);
        o["size"] = Json::Int64(t.size);
        o["speed"] = t.status == kDownloading ? int(t.size / 4) : 0;
        o["finishedTime"] = Json::Int64(t.finishedMs);
        o["mime_type"] = mimeTypeOf(t.fileName);
        o["isExternal"] = t.isExternal;
        o["isFile"] = 1;
        o["fileMd5"] = "";
        // 0 until a file is written, and for files on attached storage even after that.
        o["fileId"] = Json::Int64(t.fileRel.empty() || t.isExternal ? 0 : ctx.device->ids.idFor(t.fileRel));
        return o;
    }

    void getTaskList(Context& ctx)
    {
        // Anything but 2, a missing vType included, counts as the running list and so moves the
        // downloads on.
        const bool running = ctx.integer("vType") != 2;
        std::vector<Task> found = tasks().with(*ctx.device, [&](Tasks& s) {
            // Runs before the tasks are picked, so one that finishes during this read is already
            // gone from this reply and shows up in the finished list.
            if (running)
                advance(ctx, s);
            std::vector<Task> out;
            for (const Task& t : s.list)
                if ((t.status == kFinished) != running)
                    out.push_back(t);
            return out;
        });
        // Tasks finished in the same millisecond keep the order they were added in.
        if (!running)
            std::stable_sort(found.begin(), found.end(),
                [](const Task& a, const Task& b) { return a.finishedMs > b.finishedMs; });
        std::vector<Json::Value> items;
        for (const Task& t : found)
            items.push_back(taskJson(ctx, t));
        const Page page = pageByNumber(ctx.int64("pageNo"), ctx.int64("pageSize", 50), items.size());
        Json::Value data(Json::objectValue);
        data["totalPages"] = Json::Int64(page.totalPages);
        data["totalNum"] = Json::Int64(int64_t(items.size()));
        data["list"] = sliceOf(items, page);
        ctx.ok(data);
    }

    // Works on a copy of a task already taken off the list. An unfinished task has no fileRel, so
    // there is nothing to delete; the id goes along with the file.
    void removeTask(Context& ctx, const Task& t, bool deleteFile)
    {
        fs::path p;
        std::error_code ec;
        if (deleteFile && !t.fileRel.empty() && ctx.resolve(t.fileRel, p)) {
            fs::remove_all(p, ec);
            ctx.device->ids.remove(t.fileRel);
        }
    }

    // operate 1 pauses, 2 starts (a failed task from nothing), 3 deletes.
    // vType 1 names one task by downId; 2 every task in progress (for a
    // delete: every finished one); 3 every task in progress.
    int operateOn(Task& t, int operate)
    {
        switch (operate) {
        case 1:
            // Pausing a task in another state changes nothing and still counts as success.
            if (t.status == kDownloading)
                t.status = kPaused;
            return 1;
        case 2:
            if (t.status == kFailed) {
                t.progress = 0;
                t.exception = 0;
                // Drops the failure the resource asked for; otherwise the next read would fail the
                // restarted task again.
                t.fail = false;
            }
            if (t.status != kFinished)
                t.status = kDownloading;
            return 1;
        // operateTask() handles deletes and unknown numbers itself before it gets here.
        default:
            return code::Refused;
        }
    }

    // Checks the operation and the task, then changes the list, all inside one callback. Deleted
    // tasks are copied to removed, and their files are dealt with after it.
    void operateTask(Context& ctx)
    {
        const std::string id = ctx.str("downId");
        const int operate = ctx.integer("operate");
        const int scope = ctx.integer("vType", 1);
        std::vector<Task> removed;
        const int result = tasks().with(*ctx.device, [&](Tasks& s) {
            auto named = [&](const Task& t) {
                if (scope == 1)
                    return t.downId == id;
                const bool finished = t.status == kFinished;
                return scope == 2 && operate == 3 ? finished : !finished;
            };
            if (operate < 1 || operate > 3)
                return code::Refused;
            // Only a single named task can be missing; an operation on a whole group that matches
            // nothing succeeds.
            if (scope == 1 && std::none_of(s.list.begin(), s.list.end(), named))
                return code::NotFound;
            if (operate == 3) {
                for (auto it = s.list.begin(); it != s.list.end();) {
                    if (named(*it)) {
                        removed.push_back(*it);
                        // erase() returns the next element, so the iterator must not be advanced
                        // again in this branch.
                        it = s.list.erase(it);
                    } else {
                        ++it;
                    }
                }
                return 1;
            }
            for (Task& t : s.list)
                if (named(t))
                    operateOn(t, operate);
            return 1;
        });
        for (const Task& t : removed)
            removeTask(ctx, t, ctx.flag("isDeleteFile"));
        if (result == 1)
            ctx.ok();
        else
            ctx.reply(result, result == code::NotFound ? "no such task" : "unknown operation");
    }

    // Every id named must be a task; then they all go.
    void deleteTasks(Context& ctx)
    {
        const Json::Value* idsList = namedList(ctx, "downId", "tasks");
        if (!idsList)
            return;
        const Json::Value& ids = *idsList;
        std::vector<Task> removed;
        const bool known = tasks().with(*ctx.device, [&](Tasks& s) {
            // All ids are checked before the first erase, so one unknown id leaves the list as it
            // was. The isString() test comes first because asString() may throw on other types.
            for (const Json::Value& v : ids)
                if (!v.isString()
                    || std::none_of(s.list.begin(), s.list.end(), [&](const Task& t) { return t.downId == v.asString(); }))
                    return false;
            for (const Json::Value& v : ids) {
                auto it = std::find_if(
                    s.list.begin(), s.list.end(), [&](const Task& t) { return t.downId == v.asString(); });
                removed.push_back(*it);
                s.list.erase(it);
            }
            return true;
        });
        if (!known) {
            ctx.reply(code::NotFound, "no such task");
            return;
        }
        for (const Task& t : removed)
            removeTask(ctx, t, ctx.flag("isDeleteFile"));
        ctx.ok();
    }

    // bt_GetTaskOrderInfo and bt_GetTorrentDetails: what the device knows of a task.
    void taskDetail(Context& ctx)
    {
        const std::string id = ctx.str("downId");
        Task found;
        // Looks only; unlike reading the running list, asking for the detail does not move the
        // download on.
        const bool known = tasks().with(*ctx.device, [&](Tasks& s) {
            for (const Task& t : s.list)
                if (t.downId == id) {
                    found = t;
                    return true;
                }
            return false;
        });
        if (!known) {
            ctx.reply(code::NotFound, "no such task");
            return;
        }
        Json::Value data = taskJson(ctx, found);
        // The list replies leave the resource out; only the detail carries it.
        data["resource"] = found.resource;
        ctx.ok(data);
    }

} // namespace

// The one way in from outside, as the handlers themselves are local to this namespace. Two
// commands share taskDetail() and so give the same reply.
void registerSmartDownCommands(Registry& r)
{
    r.deviceCommand("bt_AddTask", addTask);
    r.deviceCommand("bt_OperateTask", operateTask);
    r.deviceCommand("bt_GetTaskList", getTaskList);
    r.deviceCommand("bt_GetTaskOrderInfo", taskDetail);
    r.deviceCommand("bt_DeleteTask", deleteTasks);
    r.deviceCommand("bt_GetTorrentDetails", taskDetail);
}

} // namespace sim

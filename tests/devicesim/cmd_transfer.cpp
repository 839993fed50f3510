// Transfers with real effects on the device folder: ranged downloads by id or
// by path, plain static files, and chunked resumable uploads.
#include "filecatalog.h"
#include "handlers.h"
#include "replycodes.h"
#include "safebox.h"
#include "simgroups.h"

#include <openssl/evp.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <set>

namespace sim {

namespace {

constexpr int kUploadToGroup = 1;

// Files the device holds by their MD5 (what uploads with a checksum left
// here): a new upload that names one of them is copied on the device and
// sends no bytes.
struct KnownFile {
    std::string deviceId;
    std::string rel;
    int64_t size = 0;
};
std::mutex g_knownMutex;
std::map<std::string, KnownFile> g_known;

bool parseInt64(const std::string& s, int64_t& out)
{
    if (s.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    const long long n = std::strtoll(s.c_str(), &end, 10);
    if (errno != 0 || !end || *end != '\0')
        return false;
    out = n;
    return true;
}

void notFound(Context& ctx, const std::string& what)
{
    ctx.reply(404, what, Json::Value(), 404);
}

void download(Context& ctx)
{
    const std::string shareId = ctx.param("shareId");
    if (!shareId.empty()) {
        ShareLink link;
        if (!ctx.state.findShare(shareId, link) || link.deviceId != ctx.device->id) {
            ctx.reply(kShareNotFound, "share link does not exist", Json::Value(), 403);
            return;
        }
        if (ctx.param("code") != link.code) {
            ctx.reply(kWrongShareCode, "Wrong extraction code", Json::Value(), 403);
            return;
        }
    }
    std::string rel;
    if (ctx.req.has_param("id")) {
        int64_t id = 0;
        if (!parseInt64(ctx.param("id"), id) || id == 0 || !ctx.pathOfId(id, rel)) {
            notFound(ctx, "file not found");
            return;
        }
    } else {
        rel = ctx.param("path");   // already decoded from the query
    }
    fs::path file;
    if (rel.empty() || !ctx.resolve(rel, file)) {
        notFound(ctx, "file not found");
        return;
    }
    // Small and medium pictures are answered by the thumbnail handler.
    if (ctx.req.has_param("kind") && sendPicture(ctx, file, std::atoi(ctx.param("kind").c_str())))
        return;
    // The bytes asked for belong to one version of the file: a range named for
    // another one gets the whole file (If-Range).
    const std::string validator = fileValidator(file);
    if (!validator.empty()) {
        const std::string quoted = "\"" + validator + "\"";
        const std::string ifRange = ctx.header("If-Range");
        if (!ifRange.empty() && ifRange != quoted)
            const_cast<httplib::Request&>(ctx.req).ranges.clear();
        ctx.res.set_header("ETag", quoted);
    }
    ctx.sendFile(file);
}

void sendStatic(Context& ctx, const fs::path& root)
{
    const std::string rel = ctx.path.substr(std::string("/static").size());
    fs::path file;
    if (!resolveUnder(root, rel, file)) {
        notFound(ctx, "file not found");
        return;
    }
    ctx.sendFile(file);
}

// A name in the folder that does not exist yet and that no open upload keeps:
// "a.txt", "a (1).txt", ...
std::string freeName(const fs::path& dir, const std::string& name, const std::set<std::string>& kept = {})
{
    std::error_code ec;
    auto taken = [&](const std::string& n) { return kept.count(n) > 0 || fs::exists(dir / n, ec); };
    if (!taken(name))
        return name;
    const auto dot = name.rfind('.');
    const std::string stem = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
    const std::string ext = dot == std::string::npos || dot == 0 ? std::string() : name.substr(dot);
    for (int n = 1; n < 10000; ++n) {
        const std::string candidate = stem + " (" + std::to_string(n) + ")" + ext;
        if (!taken(candidate))
            return candidate;
    }
    return std::string();
}

int64_t fileSizeOr0(const fs::path& p)
{
    std::error_code ec;
    const auto n = fs::file_size(p, ec);
    return ec ? 0 : int64_t(n);
}

Json::Value received(int64_t n)
{
    Json::Value data(Json::objectValue);
    data["received"] = Json::Int64(n);
    return data;
}

// The folder an upload goes into: an outside path, a folder of the safe box or
// of a public group (id 0: its root), or a device folder by id.
bool uploadFolder(Context& ctx, std::string& rel)
{
    if (ctx.flag("isExternal"))
        return normalizeRel(ctx.str("externalPath"), rel);
    const int64_t dirId = ctx.int64("dirId");
    if (ctx.flag("isSafeBox"))
        return safeBoxFolder(ctx, dirId, rel);
    if (ctx.int64("uploadType") == kUploadToGroup && dirId == 0) {
        rel = "/.pubgroups/" + std::to_string(ctx.int64("groupId"));
        fs::path dir;
        std::error_code ec;
        return ctx.resolve(rel, dir) && (fs::is_directory(dir, ec) || fs::create_directories(dir, ec));
    }
    return ctx.pathOfId(dirId, rel);
}

// A file the device already holds with this checksum and size, copied into the
// new task's part file.
bool copyKnown(Context& ctx, const std::string& md5, const UploadTask& task)
{
    if (md5.empty())
        return false;
    KnownFile known;
    {
        std::lock_guard<std::mutex> lock(g_knownMutex);
        auto it = g_known.find(md5);
        if (it == g_known.end() || it->second.deviceId != ctx.device->id || it->second.size != task.fileSize)
            return false;
        known = it->second;
    }
    fs::path from;
    std::error_code ec;
    // The file may have been changed or replaced since.
    if (!ctx.resolve(known.rel, from) || fileSizeOr0(from) != task.fileSize || md5OfFile(from) != md5)
        return false;
    fs::copy_file(from, task.part, fs::copy_options::overwrite_existing, ec);
    return !ec;
}

void uploadCreate(Context& ctx)
{
    UploadTask task;
    const std::string taskId = ctx.str("taskId");
    if (!taskId.empty() && ctx.state.findUpload(taskId, task) && task.deviceId == ctx.device->id) {
        Json::Value data = received(fileSizeOr0(task.part));
        data["taskId"] = task.taskId;
        data["fileName"] = task.fileName;
        ctx.ok(data);
        return;
    }
    // An unknown task id (say, from before a restart) starts over as a new task.
    task = UploadTask();
    task.fileName = safeName(ctx.str("fileName"));
    task.askedName = task.fileName;
    if (task.fileName.empty()) {
        ctx.reply(400, "invalid file name");
        return;
    }
    task.fileSize = ctx.int64("fileSize", -1);
    if (task.fileSize < 0) {
        ctx.reply(400, "invalid file size");
        return;
    }
    fs::path dir;
    std::error_code ec;
    if (!uploadFolder(ctx, task.dirRel) || !ctx.resolve(task.dirRel, dir) || !fs::is_directory(dir, ec)) {
        if (ctx.res.body.empty())   // the safe box answers its own refusals
            ctx.reply(404, "folder not found");
        return;
    }
    if (!mayAddAt(ctx, task.dirRel, kNoPermission))
        return;
    task.taskId = ctx.state.newTaskId();
    task.deviceId = ctx.device->id;
    task.isCover = ctx.flag("isCover");
    task.md5 = ctx.str("fileMd5");
    const fs::path partDir = ctx.state.stateRoot / "uploads" / ctx.device->id;
    fs::create_directories(partDir, ec);
    task.part = partDir / (task.taskId + ".part");
    if (!std::ofstream(task.part, std::ios::binary | std::ios::trunc)) {
        ctx.reply(2014, "cannot store the file");
        return;
    }
    // A known file needs none of its bytes.
    const int64_t have = copyKnown(ctx, task.md5, task) ? task.fileSize : 0;
    {
        // The name the file will take is chosen and kept with the task in one step.
        std::lock_guard<std::mutex> lock(ctx.state.uploadFileMutex());
        if (!task.isCover)
            task.fileName = freeName(dir, task.fileName, ctx.state.uploadNamesIn(task.deviceId, task.dirRel));
        if (task.fileName.empty()) {
            ctx.reply(400, "invalid file name");
            return;
        }
        ctx.state.putUpload(task);
    }
    Json::Value data = received(have);
    data["taskId"] = task.taskId;
    data["fileName"] = task.fileName;
    ctx.ok(data);
}

// Whether the file at rel is the upload whole, the answer of a check. The file
// a task finished here made: its size and, when given, its MD5. A file found
// by its name alone: its size and the MD5 the device keeps of it (none above
// kMd5MaxBytes), which must be the one given; a name and a size prove nothing.
void answerWhole(Context& ctx, const std::string& rel, bool byName, const std::string& openTask = std::string())
{
    const std::string md5 = ctx.str("fileMd5");
    fs::path file;
    std::error_code ec;
    bool whole = !rel.empty() && ctx.resolve(rel, file) && fs::is_regular_file(file, ec)
        && fileSizeOr0(file) == ctx.int64("fileSize", -1);
    if (whole && byName)
        whole = !md5.empty() && deviceMd5(file) == md5;
    else if (whole && !md5.empty())
        whole = md5OfFile(file) == md5;
    Json::Value data(Json::objectValue);
    data["whole"] = whole;
    if (whole) {
        data["fileId"] = Json::Int64(ctx.idOf(rel));
        data["fileName"] = rel.substr(rel.rfind('/') + 1);
        data["path"] = rel;
    } else if (!openTask.empty()) {
        data["taskId"] = openTask;
    }
    ctx.ok(data);
}

// The open task of a create whose answer the client never kept: this
// folder's, for a file of the name, size and MD5 asked about.
std::string openTaskOf(Context& ctx, const std::string& dirRel, const std::string& name)
{
    UploadTask like;
    like.deviceId = ctx.device->id;
    like.dirRel = dirRel;
    like.fileSize = ctx.int64("fileSize", -1);
    like.md5 = ctx.str("fileMd5");
    UploadTask open;
    return ctx.state.findOpenUpload(like, name, open) ? open.taskId : std::string();
}

// Whether the upload is whole on the device already: a client that did not
// see its upload end asks before sending it again. A task finished here is
// answered by the file it made, whatever that is called now (its id follows
// it on disk); any other by the file of the name asked in the folder. No other
// file of the folder counts, whatever its content. Not whole, it names the
// open task of a create the client sent but whose answer it never kept.
void uploadCheck(Context& ctx)
{
    FinishedUpload done;
    const std::string taskId = ctx.str("taskId");
    if (!taskId.empty() && ctx.state.findFinishedUpload(taskId, done) && done.deviceId == ctx.device->id) {
        std::string rel;
        answerWhole(ctx, ctx.pathOfId(done.fileId, rel) && rel != "/" ? rel : std::string(), false);
        return;
    }
    std::string dirRel;
    fs::path dir;
    std::error_code ec;
    if (!uploadFolder(ctx, dirRel) || !ctx.resolve(dirRel, dir) || !fs::is_directory(dir, ec)) {
        if (ctx.res.body.empty())
            ctx.reply(404, "folder not found");
        return;
    }
    const std::string name = safeName(ctx.str("fileName"));
    answerWhole(ctx, name.empty() ? std::string() : joinRel(dirRel, name), true, openTaskOf(ctx, dirRel, name));
}

void uploadChunk(Context& ctx)
{
    UploadTask task;
    int64_t offset = -1;
    if (!ctx.state.findUpload(ctx.param("taskId"), task) || task.deviceId != ctx.device->id) {
        ctx.reply(404, "unknown upload task");
        return;
    }
    if (!parseInt64(ctx.param("offset"), offset)) {
        ctx.reply(400, "invalid offset");
        return;
    }
    std::lock_guard<std::mutex> lock(ctx.state.uploadFileMutex());
    const int64_t have = fileSizeOr0(task.part);
    if (offset != have) {
        ctx.reply(416, "offset does not match the received size", received(have));
        return;
    }
    if (have + int64_t(ctx.req.body.size()) > task.fileSize) {
        ctx.reply(413, "chunk goes beyond the file size", received(have));
        return;
    }
    std::ofstream out(task.part, std::ios::binary | std::ios::app);
    out.write(ctx.req.body.data(), std::streamsize(ctx.req.body.size()));
    out.close();
    if (!out) {
        ctx.reply(2014, "cannot store the chunk", received(fileSizeOr0(task.part)));
        return;
    }
    ctx.ok(received(fileSizeOr0(task.part)));
}

void uploadFinish(Context& ctx)
{
    UploadTask task;
    if (!ctx.state.findUpload(ctx.str("taskId"), task) || task.deviceId != ctx.device->id) {
        ctx.reply(404, "unknown upload task");
        return;
    }
    std::lock_guard<std::mutex> lock(ctx.state.uploadFileMutex());
    const int64_t have = fileSizeOr0(task.part);
    if (have != task.fileSize) {
        ctx.reply(416, "upload incomplete", received(have));
        return;
    }
    fs::path dir;
    std::error_code ec;
    if (!ctx.resolve(task.dirRel, dir) || !fs::is_directory(dir, ec)) {
        ctx.reply(404, "folder not found");
        return;
    }
    // The name told at create, unless another file took it meanwhile.
    std::set<std::string> kept = ctx.state.uploadNamesIn(task.deviceId, task.dirRel);
    kept.erase(task.fileName);
    const std::string name = task.isCover ? task.fileName : freeName(dir, task.fileName, kept);
    fs::path target;
    if (name.empty() || !ctx.resolve(joinRel(task.dirRel, name), target)) {
        ctx.reply(400, "invalid file name");
        return;
    }
    fs::rename(task.part, target, ec);
    if (ec) {   // the state folder may be on another file system
        ec.clear();
        fs::copy_file(task.part, target, fs::copy_options::overwrite_existing, ec);
        if (ec) {
            ctx.reply(2014, "cannot store the file");
            return;
        }
        fs::remove(task.part, ec);
    }
    const std::string rel = joinRel(task.dirRel, name);
    ctx.state.finishUpload(task.taskId, FinishedUpload{ctx.device->id, ctx.idOf(rel)});
    if (!task.md5.empty() && md5OfFile(target) == task.md5) {
        std::lock_guard<std::mutex> lock(g_knownMutex);
        g_known[task.md5] = KnownFile{ctx.device->id, rel, task.fileSize};
    }
    Json::Value data(Json::objectValue);
    data["fileId"] = Json::Int64(ctx.idOf(rel));
    data["fileName"] = name;
    data["path"] = rel;
    ctx.ok(data);
}

} // namespace

void registerTransferCommands(Registry& r)
{
    r.device("/netsdk/file", "", download);
    r.device("/static/*", "", [](Context& ctx) { sendStatic(ctx, ctx.device->root); }, Registry::kOpen);
    r.cloud("/static/*", "", [](Context& ctx) { sendStatic(ctx, ctx.state.stateRoot / "static"); });
    r.device("/netsdk/upload/create", "", uploadCreate);
    r.device("/netsdk/upload/check", "", uploadCheck);
    r.device("/netsdk/upload/chunk", "", uploadChunk);
    r.device("/netsdk/upload/finish", "", uploadFinish);
}

} // namespace sim

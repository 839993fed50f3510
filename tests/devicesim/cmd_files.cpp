// The device's own files: disks, folder pages, searches and lists by kind, and
// the file operations with real effects on the device folder (create, rename,
// move, copy, delete into the recycle folder, favourites).
#include "filecatalog.h"
#include "fileindex.h"
#include "handlers.h"
#include "safebox.h"

#include <algorithm>
#include <vector>

namespace sim {

namespace {

    // A taken name answers kExists, a name that safeName empties kBadName, and a failed move, copy
    // or folder creation kRefused; kNotFound covers ids and folders that do not resolve.
    constexpr int kNotFound = 1004;
    constexpr int kExists = 1005;
    constexpr int kBadName = 1006;
    constexpr int kRefused = 1007;

    std::string diskSerialOf(const SimDevice& dev) { return "DISK-" + dev.id; }

    // A second disk is there when its folder is: the device folder's "/.disk2".
    constexpr const char* kSecondDisk = "/.disk2";
    // relOfId compares the request's "diskSerial" with this exact string, so getDiskList has to
    // report the very same one.
    std::string secondDiskSerialOf(const SimDevice& dev) { return "DISK2-" + dev.id; }

    // Looked up on the file system at each call, so the disk comes and goes with its folder. With
    // the error_code form, a folder that cannot be read counts as absent instead of throwing.
    bool hasSecondDisk(Context& ctx)
    {
        fs::path p;
        std::error_code ec;
        return ctx.resolve(kSecondDisk, p) && fs::is_directory(p, ec);
    }

    // The folder or file an id names; replies kNotFound and returns false when none.
    // Id 0 is the root of the disk the request names.
    bool relOfId(Context& ctx, int64_t id, std::string& rel)
    {
        // Id 0 is the root of either disk, so only the serial tells them apart. With another
        // serial, or when the second disk's folder is gone, the id goes on to pathOfId like the
        // rest.
        if (id == 0 && ctx.str("diskSerial") == secondDiskSerialOf(*ctx.device) && hasSecondDisk(ctx)) {
            rel = kSecondDisk;
            return true;
        }
        if (ctx.pathOfId(id, rel))
            return true;
        // The refusal is sent here, so a caller that gets false just returns; a reply of its own
        // would be a second one.
        ctx.reply(kNotFound, "file not found");
        return false;
    }

    // One page of a request that names either "pageNo" (from 1) or "offset",
    // the number of entries the client already holds (folder and media lists).
    Json::Value requestedPage(Context& ctx, const std::vector<FolderEntry>& entries)
    {
        const int64_t size = ctx.int64("pageSize", 60);
        // "pageNo" wins when a request carries both, the same choice pageWindow makes; the two
        // must agree, or the window checked would not be the page sent.
        return jHas(ctx.body, "pageNo") ? pageOf(*ctx.device, ctx.state.accessId, entries, ctx.int64("pageNo"), size)
                                        : pageFrom(*ctx.device, ctx.state.accessId, entries, ctx.int64("offset"), size);
    }

    bool containsWord(const std::string& name, const std::string& word)
    {
        // An empty word matches every name, so a search without a word lists all that its other
        // tests let through.
        if (word.empty())
            return true;
        // Case is folded byte by byte, so "IMG" finds "my_img1.png", but letters of several UTF-8
        // bytes are not folded as letters. The unsigned char matters: std::tolower is undefined
        // for negative values, which such bytes are where char is signed.
        auto lower = [](std::string s) {
            std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
            return s;
        };
        return lower(name).find(lower(word)) != std::string::npos;
    }

    // Walks the tree below fromRel anew at each call and keeps nothing between requests, unlike
    // wholeDevice. The result is in walk order until replyPage sorts it, and keep alone decides
    // what is taken.
    std::vector<FolderEntry> filesWhere(
        Context& ctx, const std::string& fromRel, const std::function<bool(const FolderEntry&)>& keep)
    {
        std::vector<FolderEntry> out;
        walkEntries(*ctx.device, fromRel, [&](const FolderEntry& e) {
            if (keep(e))
                out.push_back(e);
        });
        return out;
    }

    // Sorts the whole list before the page is cut; sorting a page alone would give pages that do
    // not follow on from each other. The list is taken by value, so the caller's copy keeps its
    // order.
    void replyPage(Context& ctx, std::vector<FolderEntry> entries, SortBy by, bool ascending, int64_t pageNo)
    {
        sortEntries(entries, by, ascending);
        ctx.ok(pageOf(*ctx.device, ctx.state.accessId, entries, pageNo, ctx.int64("pageSize", 60)));
    }

    // The entries of the page a request asks for: "pageNo" (from 1) or
    // "offset", the number of entries the client already holds.
    void pageWindow(Context& ctx, size_t& first, size_t& size)
    {
        // A size of 0 or less becomes 1 and one above 1000 becomes 1000. The page number is held
        // between 1 and 2^30, so the product below stays near 10^12 at most and cannot overflow 64
        // bits. Page 3 of size 60 gives first = 2 * 60 = 120.
        const int64_t pageSize = std::clamp<int64_t>(ctx.int64("pageSize", 60), 1, 1000);
        first = size_t(jHas(ctx.body, "pageNo")
                ? (std::clamp<int64_t>(ctx.int64("pageNo"), 1, int64_t(1) << 30) - 1) * pageSize
                : std::max<int64_t>(ctx.int64("offset"), 0));
        size = size_t(pageSize);
    }

    // A list over the whole device from its kept walk (fileindex.h), checked
    // for the page the request asks; cacheable: keep hangs on the files alone.
    Listing wholeDevice(Context& ctx, const std::string& key, bool cacheable,
        const std::function<bool(const FolderEntry&)>& keep, SortBy by, bool ascending)
    {
        // The key must name whatever changes the list: the command, the class, the word, and the
        // direction where the request chooses it. Two requests with the same key may be answered
        // from one kept list, so a new filter input has to go into the key as well.
        size_t first = 0;
        size_t size = 0;
        pageWindow(ctx, first, size);
        return wholeDeviceList(*ctx.device, key, cacheable, keep, by, ascending, first, size);
    }

    // Cuts the page by "pageNo" from a list that is already sorted. getMediaByClass uses
    // requestedPage instead, as its requests may count by "offset".
    void replyWholeDevicePage(Context& ctx, const Listing& entries)
    {
        ctx.ok(pageOf(*ctx.device, ctx.state.accessId, *entries, ctx.int64("pageNo"), ctx.int64("pageSize", 60)));
    }

    Json::Value diskJson(Context& ctx, const std::string& name, const std::string& serial, const std::string& root)
    {
        std::error_code ec;
        // Both disks report the space of the file system that holds the device folder; root only
        // ends up in "internalPath". On failure fs::space fills its fields with the largest
        // unsigned value, which would read as -1 after the cast, so an error gives 0. With
        // capacity 500 and free 200, 300 is in use.
        const auto space = fs::space(ctx.device->root, ec);
        Json::Value disk(Json::objectValue);
        disk["name"] = name;
        disk["capacity"] = Json::Int64(ec ? 0 : int64_t(space.capacity));
        disk["userdCapacity"] = Json::Int64(ec ? 0 : int64_t(space.capacity - space.free));
        disk["serialNo"] = serial;
        disk["diskSn"] = "SN-" + serial;
        disk["internalPath"] = root;
        disk["status"] = 1;
        disk["diskType"] = 0;
        disk["diskMountStatus"] = "1";
        disk["partitionNum"] = 1;
        disk["isDiskInit"] = true;
        return disk;
    }

    void getDiskList(Context& ctx)
    {
        Json::Value data(Json::objectValue);
        data["diskModel"] = 1;
        // "list" starts as null and turns into an array at the first append. The first disk is
        // added without a test, so the list is never empty.
        data["list"].append(diskJson(ctx, "Disk 1", diskSerialOf(*ctx.device), "/"));
        if (hasSecondDisk(ctx))
            data["list"].append(diskJson(ctx, "Disk 2", secondDiskSerialOf(*ctx.device), kSecondDisk));
        ctx.ok(data);
    }

    // The id becomes a path, sortedListing supplies that folder's entries put through arrange, and
    // requestedPage cuts the page from them.
    void getDirPath(Context& ctx)
    {
        std::string rel;
        if (!relOfId(ctx, ctx.int64("fileId"), rel))
            return;
        const SortBy by = sortByOf(ctx.int64("condition"));
        // "isSort" true: ascending; false (the client's default) descending.
        const bool ascending = ctx.flag("isSort");
        // Reserved entries are hidden unless the listed folder is itself reserved; without that
        // first test, listing a reserved folder would drop its own reserved contents. They go
        // before the page is cut, so they take up no place on a page.
        const auto arrange = [&](std::vector<FolderEntry>& entries) {
            entries.erase(std::remove_if(entries.begin(), entries.end(),
                              [&](const FolderEntry& e) { return !isReservedPath(rel) && isReservedPath(e.rel); }),
                entries.end());
            sortEntries(entries, by, ascending);
        };
        size_t first = 0;
        size_t size = 0;
        pageWindow(ctx, first, size);
        Listing entries;
        // The text names order and direction, for example "21" for sort value 2 ascending, so that
        // lists of one folder in different orders are told apart.
        if (!sortedListing(*ctx.device, rel, std::to_string(int(by)) + std::to_string(ascending), arrange, first, size,
                entries)) {
            ctx.reply(kNotFound, "folder not found");
            return;
        }
        ctx.ok(requestedPage(ctx, *entries));
    }

    // Subfolders of a folder, for the folder picker; with the safe-box flag,
    // of a folder of the box (id 0: the box itself).
    void getFileDirPath(Context& ctx)
    {
        std::string rel;
        // Only one of the two look-ups runs. The handler returns without a word when it fails, so
        // it relies on the look-up having sent the refusal.
        if (ctx.flag("isSafeBox") ? !safeBoxFolder(ctx, ctx.int64("fileId"), rel)
                                  : !relOfId(ctx, ctx.int64("fileId"), rel))
            return;
        std::vector<FolderEntry> entries;
        if (!listFolder(*ctx.device, rel, entries)) {
            ctx.reply(kNotFound, "folder not found");
            return;
        }
        Json::Value list(Json::arrayValue);
        for (const FolderEntry& e : entries) {
            // Files are left out and the rest is not paged: the reply holds all visible subfolders
            // of this one level, in the order listFolder gave them.
            if (!e.isDir || (!isReservedPath(rel) && isReservedPath(e.rel)))
                continue;
            Json::Value o(Json::objectValue);
            o["id"] = Json::Int64(e.id);
            o["name"] = e.name;
            // No "filePath": a folder of a disk is named by its id (an entry
            // with a path is one of outside storage, for picker and uploads).
            o["isSamba"] = false;
            o["lastModified"] = Json::Int64(e.mtimeMs);
            list.append(o);
        }
        Json::Value data(Json::objectValue);
        data["listPath"] = list;
        ctx.ok(data);
    }

    void findFile(Context& ctx)
    {
        std::string rel;
        // The flag is "isSafetyBox" in this command but "isSafeBox" in getFileDirPath, createDir
        // and movieFiles; one spelling does not work in place of the other.
        if (ctx.flag("isSafetyBox") ? !safeBoxFolder(ctx, ctx.int64("dirId"), rel)
                                    : !relOfId(ctx, ctx.int64("dirId"), rel))
            return;
        const std::string word = ctx.str("keyValue");
        replyPage(ctx, filesWhere(ctx, rel, [&](const FolderEntry& e) { return containsWord(e.name, word); }), SortBy::Name,
            true, ctx.int64("pageNo"));
    }

    void findCollectFile(Context& ctx)
    {
        const std::string word = ctx.str("keyValue");
        SimDevice& dev = *ctx.device;
        replyWholeDevicePage(ctx,
            wholeDevice(ctx, std::string(), false,
                [&](const FolderEntry& e) { return isFavourite(dev, e.id) && containsWord(e.name, word); },
                SortBy::Name, true));
    }

    void findDocFile(Context& ctx)
    {
        const std::string word = ctx.str("keyValue");
        // The word is in the key, or a search for "tax" could be answered with the list kept for
        // "bill". "Tax" and "tax" get separate keys, though containsWord finds the same files for
        // both.
        replyWholeDevicePage(ctx,
            wholeDevice(ctx, "findDocFile\n" + word, true,
                [&](const FolderEntry& e) { return inDocClass(e, DocClass::All) && containsWord(e.name, word); },
                SortBy::Name, true));
    }

    void findFileForType(Context& ctx)
    {
        const std::string type = ctx.str("type");
        const FileClass c = fileClassOf(type);
        const std::string word = ctx.str("keyValue");
        SimDevice& dev = *ctx.device;
        // Folders are never kept, whatever the class. Favourites are told by their mark, the other
        // classes by the entry itself.
        const auto keep = [&](const FolderEntry& e) {
            if (e.isDir || !containsWord(e.name, word))
                return false;
            return c == FileClass::Favourite ? isFavourite(dev, e.id) : inClass(e, c);
        };
        // The line break between class and word keeps class 1 with the word "2x" apart from class
        // 12 with the word "x"; run together, both would read "12x". Favourites are not cacheable,
        // since their marks change without the files.
        replyWholeDevicePage(ctx,
            wholeDevice(ctx, "findFileForType\n" + std::to_string(int(c)) + "\n" + word, c != FileClass::Favourite,
                keep, SortBy::Name, true));
    }

    void getDocForType(Context& ctx)
    {
        DocClass c = DocClass::All;
        // An unknown type is refused; the starting value All is not a fallback for it.
        if (!docClassOf(ctx.str("docType"), c)) {
            ctx.reply(kRefused, "unknown document type");
            return;
        }
        const bool ascending = ctx.flag("isSort");
        // The last character of the key is always the direction, 0 or 1, so class and direction
        // cannot run into each other.
        replyWholeDevicePage(ctx,
            wholeDevice(ctx, "getDocForType\n" + std::to_string(int(c)) + std::to_string(ascending), true,
                [&](const FolderEntry& e) { return inDocClass(e, c); }, SortBy::Modified, ascending));
    }

    // Pictures, videos and music by last change, newest first unless "isSort"
    // asks for ascending. The reply carries only the list.
    void getMediaByClass(Context& ctx)
    {
        const FileClass c = fileClassOf(ctx.str("className"));
        const bool ascending = ctx.flag("isSort");
        SimDevice& dev = *ctx.device;
        // The direction is part of the key because the kept list is already sorted; turning
        // "isSort" round asks for another list.
        const Listing entries = wholeDevice(ctx, "getMediaByClass\n" + std::to_string(int(c)) + std::to_string(ascending),
            c != FileClass::Favourite,
            [&](const FolderEntry& e) {
                return !e.isDir && (c == FileClass::Favourite ? isFavourite(dev, e.id) : inClass(e, c));
            },
            SortBy::Modified, ascending);
        Json::Value page = requestedPage(ctx, *entries);
        Json::Value data(Json::objectValue);
        data["listPath"] = page["listPath"];
        ctx.ok(data);
    }

    void createDir(Context& ctx)
    {
        std::string parentRel;
        if (ctx.flag("isSafeBox") ? !safeBoxFolder(ctx, ctx.int64("parentId"), parentRel)
                                  : !relOfId(ctx, ctx.int64("parentId"), parentRel))
            return;
        fs::path parent;
        std::error_code ec;
        // The id may name a file, or a folder that has gone since, so the parent is checked on
        // disk before anything is made in it.
        if (!ctx.resolve(parentRel, parent) || !fs::is_directory(parent, ec)) {
            ctx.reply(kNotFound, "folder not found");
            return;
        }
        std::string name = safeName(ctx.str("dirName"));
        if (name.empty()) {
            ctx.reply(kBadName, "invalid folder name");
            return;
        }
        // symlink_status looks at the link itself, so a link whose target is gone still counts as
        // a taken name; a plain exists would call that name free.
        if (fs::exists(fs::symlink_status(parent / name, ec))) {
            if (!ctx.flag("backNewName")) {
                ctx.reply(kExists, "a file of that name exists");
                return;
            }
            name = freeNameIn(parent, name);
        }
        fs::create_directory(parent / name, ec);
        // An empty name from freeNameIn would make the path the parent itself, and
        // create_directory reports no error for a folder that already exists. The test of the name
        // catches that case.
        if (ec || name.empty()) {
            ctx.reply(kRefused, "cannot create the folder");
            return;
        }
        Json::Value data(Json::objectValue);
        // The name goes back with the id because it may differ from the one asked for, when
        // freeNameIn had to choose another.
        data["dirId"] = Json::Int64(ctx.idOf(joinRel(parentRel, name)));
        data["backNewName"] = name;
        ctx.ok(data);
    }

    // modifyDir and modifyFile2: the new name is under "newName" or "newFileName".
    void renameEntry(Context& ctx, const char* nameKey, bool wantDir)
    {
        std::string rel;
        if (!relOfId(ctx, ctx.int64("fileId"), rel))
            return;
        FolderEntry e;
        // The root cannot be renamed, and wantDir keeps modifyDir to folders and modifyFile2 to
        // files; a mismatch is answered as if the entry were not there.
        if (rel == "/" || !entryAt(*ctx.device, rel, e) || e.isDir != wantDir) {
            ctx.reply(kNotFound, wantDir ? "folder not found" : "file not found");
            return;
        }
        const std::string name = safeName(ctx.str(nameKey));
        if (name.empty()) {
            ctx.reply(kBadName, "invalid name");
            return;
        }
        // "/docs/a.txt" gives "/docs", while "/a.txt" gives an empty string, which the call below
        // turns into "/".
        const std::string parent = rel.substr(0, rel.rfind('/'));
        std::string newRel, error;
        // A rename is a move within the same parent. The comparison rests on the exact text
        // "target exists" that moveEntry hands back; with other wording the client would get
        // kRefused instead of kExists.
        if (!moveEntry(*ctx.device, rel, parent.empty() ? "/" : parent, name, newRel, error)) {
            ctx.reply(error == "target exists" ? kExists : kRefused, error);
            return;
        }
        // A renamed entry counts as changed now, as the client's row does: a
        // listing by last change puts it where the client placed it.
        fs::path renamed;
        std::error_code ec;
        // A failure here is ignored: the entry already has its new name, so the request still
        // counts as done.
        if (ctx.resolve(newRel, renamed))
            fs::last_write_time(renamed, fs::file_time_type::clock::now(), ec);
        Json::Value data(Json::objectValue);
        data["filePath"] = newRel;
        ctx.ok(data);
    }

    void movieFiles(Context& ctx)
    {
        // Into the safe box when asked: the target is a folder of the box.
        std::string from, to;
        // The chain stops at the first look-up that fails, so the target is not looked up, and no
        // second refusal sent, when the source is missing.
        if (!relOfId(ctx, ctx.int64("movieFileId"), from)
            || (ctx.flag("isSafeBox") ? !safeBoxFolder(ctx, ctx.int64("targetId"), to)
                                      : !relOfId(ctx, ctx.int64("targetId"), to)))
            return;
        std::string newRel, error;
        // The empty name asks for no new one. For the root moveEntry is not called and error stays
        // empty, which is why the reply has a text of its own.
        if (from == "/" || !moveEntry(*ctx.device, from, to, std::string(), newRel, error)) {
            ctx.reply(error == "target exists" ? kExists : kRefused, error.empty() ? "cannot move" : error);
            return;
        }
        ctx.ok();
    }

    void deleteDirOrFile(Context& ctx)
    {
        const Json::Value& ids = ctx.body["fileIds"];
        // A missing list is null, loops zero times and is answered as done. Other types are
        // refused up front, since JsonCpp would also loop over the values of an object.
        if (!ids.isNull() && !ids.isArray()) {
            ctx.reply(400, "fileIds is not a list");
            return;
        }
        for (const Json::Value& v : ids) {
            std::string rel, error;
            // The tests run in this order for a reason: asInt64 throws on a string, and
            // recycleEntry needs the path that pathOfId fills in. Ids are handled one by one, so
            // entries before a bad id are already in the recycle folder when the refusal goes out.
            if (!v.isIntegral() || !ctx.pathOfId(v.asInt64(), rel) || rel == "/"
                || !recycleEntry(ctx.state, *ctx.device, rel, error)) {
                ctx.reply(kNotFound, "file not found");
                return;
            }
        }
        ctx.ok();
    }

    void myLove(Context& ctx)
    {
        const bool on = ctx.flag("isCollect");
        for (const Json::Value& v : ctx.body["fileIds"]) {
            std::string rel;
            // The root cannot be marked. Marks set before a bad id stay set, as nothing is undone
            // on refusal.
            if (!v.isIntegral() || !ctx.pathOfId(v.asInt64(), rel) || rel == "/") {
                ctx.reply(kNotFound, "file not found");
                return;
            }
            setFavourite(*ctx.device, v.asInt64(), on);
        }
        ctx.ok();
    }

    // A device that copies in order copies the files before the first id
    // not there, then refuses; otherwise a missing id refuses the request
    // before anything is copied.
    void copyFilesUserToUser(Context& ctx)
    {
        std::string to;
        if (!relOfId(ctx, ctx.int64("saveDirId"), to))
            return;
        // All ids are resolved before the first copy, so a missing one is known while the device
        // folder is still untouched.
        std::vector<std::string> sources;
        bool missing = false;
        for (const Json::Value& v : ctx.body["ids"]) {
            std::string from;
            if (!v.isIntegral() || !ctx.pathOfId(v.asInt64(), from)) {
                missing = true;
                break;
            }
            sources.push_back(from);
        }
        // With ids 5, 99, 7 and no file 99, a device with copiesInOrder copies 5 and then answers
        // kNotFound; 7 is not even looked up. Other devices copy nothing.
        if (missing && !ctx.device->copiesInOrder) {
            ctx.reply(kNotFound, "file not found");
            return;
        }
        for (const std::string& from : sources) {
            std::string newRel, error;
            // A failed copy ends the request; the copies made before it stay.
            if (!copyEntry(*ctx.device, from, to, false, newRel, error)) {
                ctx.reply(kRefused, error);
                return;
            }
        }
        if (missing)
            ctx.reply(kNotFound, "file not found");
        else
            ctx.ok();
    }

} // namespace

void registerFileCommands(Registry& r)
{
    r.deviceCommand("getDiskListInfo", getDiskList);
    r.deviceCommand("getDirPath", getDirPath);
    r.deviceCommand("getFileDirPath", getFileDirPath);
    r.deviceCommand("findFile2", findFile);
    r.deviceCommand("findCollectFile", findCollectFile);
    r.deviceCommand("findDocFile", findDocFile);
    r.deviceCommand("findFileForType", findFileForType);
    r.deviceCommand("getDocForType", getDocForType);
    r.deviceCommand("getFileFromClassForDate3", getMediaByClass);
    r.deviceCommand("createDir", createDir);
    // Both renames share renameEntry and differ only in the key that holds the new name and in the
    // kind of entry they accept.
    r.deviceCommand("modifyDir", [](Context& ctx) { renameEntry(ctx, "newName", true); });
    r.deviceCommand("modifyFile2", [](Context& ctx) { renameEntry(ctx, "newFileName", false); });
    r.deviceCommand("movieFiles", movieFiles);
    r.deviceCommand("deleteDirOrFile", deleteDirOrFile);
    r.device("/MyLove.json", "MyLove2", myLove);
    r.deviceCommand("copyFilesUserToUser", copyFilesUserToUser);
}

} // namespace sim

// The device's detail, its attached storage (a USB disk, an SD card, a Samba
// share) and the copies between them, the device's own disks and public
// groups, with real effects. Attached storage is present when its folder
// exists: "/storage/usb", "/storage/sd", "/storage/samba".
#include "filecatalog.h"
#include "handlers.h"
#include "safebox.h"
#include "simdeviceusers.h"
#include "simgroups.h"

#include <algorithm>
#include <map>
#include <mutex>

namespace sim {

namespace {

    // Reply codes for this group of commands: kNotFound for a path, folder, group or storage that
    // is not there, kRefused for a copy or a group folder that could not be made.
    constexpr int kNotFound = 1004;
    constexpr int kRefused = 1007;
    constexpr int64_t kExternalPageSize = 60;

    // One kind of attached storage. The table is fixed; whether a row is attached is read from the
    // disk each time by present().
    struct Storage {
        const char* key; // serial prefix and folder name
        const char* rel;
        const char* name;
        int type; // 1 USB disk, 2 SD card, 3 Samba share
    };

    // The order matters: rows 0, 1 and 2 are picked by index for the USB, SD and default Samba
    // commands, so a new row belongs at the end.
    const Storage kStorages[] = {
        {"USB", "/storage/usb", "USB disk", 1},
        {"SD", "/storage/sd", "SD card", 2},
        {"SMB", "/storage/samba", "Samba share", 3},
        {"SMB2", "/storage/samba2", "Media share", 3},
    };

    // The Samba share a path lies in; the first share for any other path.
    const Storage& shareOf(const std::string& path)
    {
        for (const Storage& s : kStorages) {
            const size_t n = std::char_traits<char>::length(s.rel);
            // The character after the match must end the path or be a '/'. "/storage/samba2/x"
            // also starts with the 14 characters of "/storage/samba", but the next one is '2', so
            // the first share is passed over and the second matches.
            if (s.type == 3 && path.compare(0, n, s.rel) == 0 && (path.size() == n || path[n] == '/'))
                return s;
        }
        // Also the answer for an empty path or "/", which makes getSambPath list the root of the
        // first share.
        return kStorages[2];
    }

    // The keys differ from row to row, so two shares of one device have different serials: for a
    // device "d1", "SMB-d1" and "SMB2-d1". copyToSamb finds the share again by this text.
    std::string serialOf(const SimDevice& dev, const Storage& s) { return std::string(s.key) + "-" + dev.id; }

    // Looks at the folder on each call and keeps no flag, so attaching or detaching shows in the
    // next command. With an error code passed, is_directory() returns false for a missing folder
    // and does not throw.
    bool present(Context& ctx, const Storage& s)
    {
        fs::path p;
        std::error_code ec;
        return ctx.resolve(s.rel, p) && fs::is_directory(p, ec);
    }

    // A path the client names inside attached storage; replies and returns false
    // when it lies elsewhere or does not exist.
    bool storagePath(Context& ctx, const std::string& given, std::string& rel)
    {
        std::string norm;
        FolderEntry e;
        // The prefix is tested on the normalized path, not on the text as given. Its closing slash
        // shuts out "/storage" itself.
        if (!normalizeRel(given, norm) || norm.compare(0, 9, "/storage/") != 0 || !entryAt(*ctx.device, norm, e)) {
            ctx.reply(kNotFound, "no such path on the attached storage");
            return false;
        }
        // Written only on success, and through a local, because listStorage() passes the same
        // string as given and rel.
        rel = norm;
        return true;
    }

    // The folder of a public group (made on first use), or a folder inside it.
    bool groupFolder(Context& ctx, int64_t groupId, int64_t folderId, std::string& rel)
    {
        // A missing or negative id stops here, before a folder is made for it.
        if (groupId <= 0) {
            ctx.reply(kNotFound, "no such group");
            return false;
        }
        const std::string root = "/.pubgroups/" + std::to_string(groupId);
        fs::path p;
        std::error_code ec;
        // The comma runs create_directories() and then tests ec, as its return value is also false
        // when the folder is already there. An existing folder therefore passes.
        if (!ctx.resolve(root, p) || (fs::create_directories(p, ec), ec)) {
            ctx.reply(kRefused, "cannot make the group folder");
            return false;
        }
        // 0 stands for the group's root folder and needs no id lookup.
        if (folderId == 0) {
            rel = root;
            return true;
        }
        if (!ctx.pathOfId(folderId, rel) || rel.compare(0, root.size(), root) != 0) {
            ctx.reply(kNotFound, "no such folder in the group");
            return false;
        }
        return true;
    }

    // Copies or moves every source (ids or storage paths) into toDir, a public
    // group's folder only for its owner and editors; one failure ends the
    // command.
    void transfer(Context& ctx, const std::vector<std::string>& sources, const std::string& toDir, bool move)
    {
        // Asked once, before the first copy, so a client without the right changes nothing.
        if (!mayAddAt(ctx, toDir, kRefused))
            return;
        for (const std::string& from : sources) {
            std::string newRel, error;
            // Entries copied before a failure stay where they are; nothing is rolled back. The
            // reply carries the error text from copyEntry().
            if (!copyEntry(*ctx.device, from, toDir, move, newRel, error)) {
                ctx.reply(kRefused, error);
                return;
            }
        }
        // Also reached with no sources at all: an empty list is a success.
        ctx.ok();
    }

    // Turns the ids under key into device paths and replies at the first one that fails. An absent
    // key reads as null, which has no elements, so it gives no paths and succeeds. After a failure
    // out may hold the ids that came before, so callers must not use it.
    bool idsToPaths(Context& ctx, const char* key, std::vector<std::string>& out)
    {
        for (const Json::Value& v : ctx.body[key]) {
            std::string rel;
            // isIntegral() has to come first, since asInt64() throws on a string. The device root
            // is refused as a source.
            if (!v.isIntegral() || !ctx.pathOfId(v.asInt64(), rel) || rel == "/") {
                ctx.reply(kNotFound, "file not found");
                return false;
            }
            out.push_back(rel);
        }
        return true;
    }

    // Copies the files of the ids under key into toDir. A device that copies
    // in order copies those before the first id not there, then refuses;
    // otherwise a missing id refuses the request before anything is copied.
    void transferIds(Context& ctx, const char* key, const std::string& toDir, bool move)
    {
        std::vector<std::string> from;
        // The usual way: all ids are resolved first, so a missing one ends the request with no
        // copy made.
        if (!ctx.device->copiesInOrder) {
            if (idsToPaths(ctx, key, from))
                transfer(ctx, from, toDir, move);
            return;
        }
        // Collects paths up to the first bad id and stops there. With ids 4, 99, 5 and no file 99,
        // file 4 is still copied, file 5 is never looked at, and the reply is "file not found".
        bool missing = false;
        for (const Json::Value& v : ctx.body[key]) {
            std::string rel;
            if (!v.isIntegral() || !ctx.pathOfId(v.asInt64(), rel) || rel == "/") {
                missing = true;
                break;
            }
            from.push_back(rel);
        }
        if (!missing)
            return transfer(ctx, from, toDir, move);
        // From here on one id is known to be missing. The loop below repeats the rights check and
        // the copying of transfer(), because transfer() would end with a success reply.
        if (!mayAddAt(ctx, toDir, kRefused))
            return;
        for (const std::string& rel : from) {
            std::string newRel, error;
            if (!copyEntry(*ctx.device, rel, toDir, move, newRel, error)) {
                ctx.reply(kRefused, error);
                return;
            }
        }
        // Sent after the copies are made, so a client that gets this error may still find new
        // files in the target.
        ctx.reply(kNotFound, "file not found");
    }

    // The counterpart of idsToPaths() for storage paths given as text. The paths put in out are
    // normalized, and storagePath() sends the reply for one that is refused.
    bool namesToPaths(Context& ctx, const char* key, std::vector<std::string>& out)
    {
        for (const Json::Value& v : ctx.body[key]) {
            std::string rel;
            if (!v.isString() || !storagePath(ctx, v.asString(), rel))
                return false;
            out.push_back(rel);
        }
        return true;
    }

    // Takes a fixed set of fields from the entry's usual JSON, so their values agree with the
    // device's own listings, and adds the ones special to attached storage.
    Json::Value usbEntry(Context& ctx, const FolderEntry& e)
    {
        Json::Value o = entryJson(*ctx.device, ctx.state.accessId, e);
        Json::Value u(Json::objectValue);
        for (const char* key :
            {"fileLen", "filePath", "id", "isFile", "isHidden", "lastModified", "name", "parent", "size"})
            u[key] = o[key];
        // False because this is a file or folder on a storage; getOutsideDir() sends true for the
        // storage itself.
        u["isDevice"] = false;
        u["isImport"] = 1;
        u["url"] = e.rel;
        return u;
    }

    // getUDiskPath, getSDPath and getSambPath: one page of a folder of attached
    // storage, or only its folders when "isDir" asks for them.
    void listStorage(Context& ctx, const Storage& s)
    {
        // Tested ahead of the path, so the reply can say which storage is missing and not just
        // that a path was not found.
        if (!present(ctx, s)) {
            ctx.reply(kNotFound, std::string(s.name) + " is not attached");
            return;
        }
        std::string rel = ctx.str("pathName");
        // An empty path or "/" means the top of this storage, not the top of the device.
        if (rel.empty() || rel == "/")
            rel = s.rel;
        if (!storagePath(ctx, rel, rel))
            return;
        std::vector<FolderEntry> entries;
        if (!listFolder(*ctx.device, rel, entries)) {
            ctx.reply(kNotFound, "folder not found");
            return;
        }
        // Files are dropped before paging, so totalPages counts folders only and no page comes out
        // half empty.
        if (ctx.flag("isDir"))
            entries.erase(std::remove_if(entries.begin(), entries.end(), [](const FolderEntry& e) { return !e.isDir; }),
                entries.end());
        // Sorted before the page is cut, so that following pages neither repeat nor skip entries
        // while the folder stays the same.
        sortEntries(entries, SortBy::Name, true);
        const int64_t pageSize = std::clamp<int64_t>(ctx.int64("pageSize", kExternalPageSize), 1, 1000);
        const int64_t pageNo = std::max<int64_t>(ctx.int64("pageNo", 1), 1);
        Json::Value list(Json::arrayValue);
        // With 130 entries and a page size of 60, page 2 holds entries 60 to 119, and the total is
        // (130 + 59) / 60 = 3 pages. A page past the end gives an empty list, and an empty folder
        // gives 0 pages.
        for (size_t i = size_t((pageNo - 1) * pageSize); i < entries.size() && i < size_t(pageNo * pageSize); ++i)
            list.append(usbEntry(ctx, entries[i]));
        Json::Value data(Json::objectValue);
        data["totalPages"] = Json::Int64((int64_t(entries.size()) + pageSize - 1) / pageSize);
        data["pageNo"] = Json::Int64(pageNo);
        data["listPath"] = list;
        ctx.ok(data);
    }

    // Browses folders on attached storage. At the top it lists the attached USB and SD storages
    // with their capacity; below that, the subfolders of the given path. The reply is neither
    // paged nor sorted here.
    void getOutsideDir(Context& ctx)
    {
        const std::string path = ctx.str("pathName");
        Json::Value list(Json::arrayValue);
        if (path.empty() || path == "/") {
            for (const Storage& s : kStorages) {
                // Samba shares are left out of this list; getSambDisks() reports them.
                if (s.type == 3 || !present(ctx, s))
                    continue;
                FolderEntry e;
                entryAt(*ctx.device, s.rel, e);
                std::error_code ec;
                fs::path p;
                ctx.resolve(s.rel, p);
                // The figures are those of the host's file system under the folder. If they can't
                // be read, ec is set and both are sent as 0.
                const auto space = fs::space(p, ec);
                Json::Value o(Json::objectValue);
                o["name"] = s.name;
                o["filePath"] = s.rel;
                o["isDevice"] = true;
                o["lastModified"] = Json::Int64(e.mtimeMs);
                o["type"] = s.type;
                o["freeCapacity"] = Json::Int64(ec ? 0 : int64_t(space.free));
                o["totalCapacity"] = Json::Int64(ec ? 0 : int64_t(space.capacity));
                list.append(o);
            }
        } else {
            std::string rel;
            std::vector<FolderEntry> entries;
            // storagePath() has already sent the refusal when this returns.
            if (!storagePath(ctx, path, rel))
                return;
            listFolder(*ctx.device, rel, entries);
            for (const FolderEntry& e : entries) {
                if (!e.isDir)
                    continue;
                Json::Value o(Json::objectValue);
                o["name"] = e.name;
                o["filePath"] = e.rel;
                o["isDevice"] = false;
                o["lastModified"] = Json::Int64(e.mtimeMs);
                o["type"] = 0;
                list.append(o);
            }
        }
        Json::Value data(Json::objectValue);
        data["listPath"] = list;
        ctx.ok(data);
    }

    // Lists the attached shares. The serialNo sent here is what copyToSamb expects back as
    // "diskSerial".
    void getSambDisks(Context& ctx)
    {
        Json::Value disks(Json::arrayValue);
        for (const Storage& s : kStorages) {
            if (s.type != 3 || !present(ctx, s))
                continue;
            fs::path p;
            ctx.resolve(s.rel, p);
            std::error_code ec;
            const auto space = fs::space(p, ec);
            Json::Value o(Json::objectValue);
            o["name"] = s.name;
            o["serialNo"] = serialOf(*ctx.device, s);
            o["filePath"] = s.rel;
            o["freeSpace"] = Json::Int64(ec ? 0 : int64_t(space.free));
            o["totalSpace"] = Json::Int64(ec ? 0 : int64_t(space.capacity));
            disks.append(o);
        }
        Json::Value data(Json::objectValue);
        data["disks"] = disks;
        ctx.ok(data);
    }

    // Reads presence from the folders on each call. Samba shares do not count towards any of these
    // flags.
    void getExternalDevice(Context& ctx)
    {
        Json::Value data(Json::objectValue);
        data["UStatus"] = present(ctx, kStorages[0]);
        data["SDStatus"] = present(ctx, kStorages[1]);
        data["TMStatus"] = false;
        data["exteralDevice"] = present(ctx, kStorages[0]) || present(ctx, kStorages[1]);
        ctx.ok(data);
    }

    // Fields of the device detail that a test has set (control "device/detail").
    struct DetailOverrides {
        // Guards byDevice; both getDeviceInfo() and the control "device/detail" hold it while they
        // use the map.
        std::mutex mutex;
        // Device id to a JSON object of the fields set for it.
        std::map<std::string, Json::Value> byDevice;
    };

    // Built on first use and kept for the life of the process, so fields set by one test stay set
    // until they are overwritten.
    DetailOverrides& overrides()
    {
        static DetailOverrides o;
        return o;
    }

    // Builds the detail from real figures and fixed values, then lays the fields set by tests over
    // it.
    void getDeviceInfo(Context& ctx)
    {
        SimDevice& dev = *ctx.device;
        std::error_code ec;
        const auto space = fs::space(dev.root, ec);
        // Walks the whole device tree, so the cost of this command grows with the number of
        // entries.
        const int64_t used = usedBytesOf(dev);
        const int64_t capacity = ec ? 0 : int64_t(space.capacity);
        Json::Value data(Json::objectValue);
        data["devicePermission"] = permissionOf(dev, ctx.state.accessId);
        data["userNum"] = 1;
        data["capacity"] = Json::Int64(capacity);
        data["userSize"] = Json::Int64(used);
        data["residualCapacity"] = Json::Int64(ec ? 0 : int64_t(space.free));
        // What is in use on the whole host file system, other programs' data included, whereas
        // userSize counts just the device's own entries.
        data["userdCapacity"] = Json::Int64(ec ? 0 : capacity - int64_t(space.free));
        data["hasOperateCode"] = hasOperateCode(dev);
        data["hasSafetyBoxCode"] = safeBoxHasPassword(dev);
        data["locationIp"] = "127.0.0.1";
        data["appCode"] = 100107;
        data["appName"] = "1.0.7";
        // The remainder keeps the last part at two digits: index 12 gives "02".
        data["mac"] = "02:00:00:00:00:0" + std::to_string(dev.index % 10);
        data["ssid"] = "home";
        data["diskModel"] = 1;
        data["diskNum"] = "1";
        data["mountStatus"] = 1;
        data["uploadPermission"] = 0;
        data["isUploadFile"] = true;
        data["limitCapacity"] = 0;
        Json::Value disk(Json::objectValue);
        disk["serialNo"] = "DISK-" + dev.id;
        disk["diskSn"] = "SN-DISK-" + dev.id;
        disk["name"] = "Disk 1";
        disk["internalPath"] = "/";
        disk["diskMountStatus"] = "1";
        // append() turns the field, not there until now, into an array with this one disk.
        data["diskInfo"].append(disk);
        {
            std::lock_guard<std::mutex> lock(overrides().mutex);
            // For a device without overrides the lookup adds a null value, which has no member
            // names, so the loop does nothing.
            const Json::Value& set = overrides().byDevice[dev.id];
            // Comes last so that the test's values win. A field replaces the whole value of that
            // name, and may be one the detail does not otherwise have.
            for (const auto& key : set.getMemberNames())
                data[key] = set[key];
        }
        ctx.ok(data);
    }

} // namespace

// Adds up the sizes of all entries the walk from the root reports. Nothing is cached, so each call
// sees the current files.
int64_t usedBytesOf(SimDevice& dev)
{
    int64_t used = 0;
    walkEntries(dev, "/", [&used](const FolderEntry& e) { used += e.size; });
    return used;
}

// Ties the handlers to their command names. Short commands are lambdas that work out sources and
// target and leave the copying to transfer() or transferIds(); each step replies and stops the
// command when it fails.
void registerStorageCommands(Registry& r)
{
    r.deviceCommand("getDeviceInfo2", getDeviceInfo);
    r.deviceCommand("getExternalDevice2", getExternalDevice);
    r.deviceCommand("getOutsideDir", getOutsideDir);
    r.deviceCommand("getSambDisks", getSambDisks);
    r.deviceCommand("getUDiskPath", [](Context& ctx) { listStorage(ctx, kStorages[0]); });
    r.deviceCommand("getSDPath", [](Context& ctx) { listStorage(ctx, kStorages[1]); });
    // The share is picked from the path itself, so one command serves both shares.
    r.deviceCommand("getSambPath", [](Context& ctx) { listStorage(ctx, shareOf(ctx.str("pathName"))); });

    // Device files to attached storage, and back.
    r.deviceCommand("copyDeviceToPeripheral", [](Context& ctx) {
        std::string to;
        // The target is checked before any id is read, so with both wrong the reply is about the
        // path.
        if (storagePath(ctx, ctx.str("path"), to))
            transferIds(ctx, "ids", to, false);
    });
    r.deviceCommand("copyToSamb", [](Context& ctx) {
        std::string to;
        // No path: the root of the share the serial names.
        std::string path = ctx.str("path");
        for (const Storage& s : kStorages) {
            // A path given by the client wins over the serial. Once a share matches, path is no
            // longer empty and later rows are skipped. If no serial matches, it stays empty and
            // storagePath() refuses it.
            if (path.empty() && s.type == 3 && ctx.str("diskSerial") == serialOf(*ctx.device, s))
                path = s.rel;
        }
        if (storagePath(ctx, path, to))
            transferIds(ctx, "ids", to, false);
    });
    // One handler for both commands below: the sources are full storage paths, so it makes no
    // difference whether they lie on a USB disk, an SD card or a share.
    auto toDevice = [](Context& ctx) {
        std::vector<std::string> from;
        std::string to;
        if (!namesToPaths(ctx, "fileNames", from))
            return;
        if (!ctx.pathOfId(ctx.int64("saveDirId"), to)) {
            ctx.reply(kNotFound, "folder not found");
            return;
        }
        transfer(ctx, from, to, false);
    };
    r.deviceCommand("copyPeripheralToDevice", toDevice);
    r.deviceCommand("copyFromSamb", toDevice);

    // Public groups: device files, attached storage and other groups.
    r.deviceCommand("movieFileToPub", [](Context& ctx) {
        std::string to;
        // Only actionType 1 moves the files; other values, or none, copy them.
        if (groupFolder(ctx, ctx.int64("groupId"), ctx.int64("targetId"), to))
            transferIds(ctx, "movieFileIds", to, ctx.integer("actionType") == 1);
    });
    r.deviceCommand("copyPeripheralToPub", [](Context& ctx) {
        std::vector<std::string> from;
        std::string to;
        // Sources first: groupFolder() makes the group's folder on first use, and a request with a
        // bad path should not leave one behind.
        if (namesToPaths(ctx, "fileNames", from) && groupFolder(ctx, ctx.int64("groupId"), ctx.int64("saveDirId"), to))
            transfer(ctx, from, to, false);
    });
    r.deviceCommand("copyPubToPeripheral", [](Context& ctx) {
        std::vector<std::string> from;
        std::string to;
        // Uses idsToPaths() directly, so here a missing id refuses the whole request even on a
        // device that copies in order.
        if (idsToPaths(ctx, "ids", from) && storagePath(ctx, ctx.str("path"), to))
            transfer(ctx, from, to, false);
    });
    r.deviceCommand("pubCopyFileToPub", [](Context& ctx) {
        std::vector<std::string> from;
        std::string to;
        // The ids are settled before groupFolder() runs, which may create the target group's
        // folder.
        if (idsToPaths(ctx, "movieFileIds", from)
            && groupFolder(ctx, ctx.int64("targetGroupId"), ctx.int64("targetId"), to))
            transfer(ctx, from, to, false);
    });
    r.deviceCommand("movieFileToPerson", [](Context& ctx) {
        std::vector<std::string> from;
        std::string to;
        if (!idsToPaths(ctx, "movieFileIds", from))
            return;
        // The target is a folder id on the device, looked up only after all source ids have been
        // found.
        if (!ctx.pathOfId(ctx.int64("targetId"), to)) {
            ctx.reply(kNotFound, "folder not found");
            return;
        }
        transfer(ctx, from, to, false);
    });

    // Tests set fields of the device detail: {deviceId, fields: {...}}.
    r.control("device/detail", [](Context& ctx) {
        SimDevice* dev = ctx.state.device(ctx.str("deviceId"));
        if (!dev || !ctx.body["fields"].isObject()) {
            ctx.reply(404, "unknown device or no fields");
            return;
        }
        std::lock_guard<std::mutex> lock(overrides().mutex);
        // Fields are merged: a second call keeps those set before and replaces the ones it names
        // again.
        Json::Value& set = overrides().byDevice[dev->id];
        for (const auto& key : ctx.body["fields"].getMemberNames())
            set[key] = ctx.body["fields"][key];
        ctx.ok();
    });
    // Attaches or detaches storage: {deviceId, kind "usb"|"sd"|"samba", attached}.
    r.control("device/storage", [](Context& ctx) {
        SimDevice* dev = ctx.state.device(ctx.str("deviceId"));
        const std::string kind = ctx.str("kind");
        // The kind becomes part of a path that may be deleted below, so only these three words get
        // through.
        if (!dev || (kind != "usb" && kind != "sd" && kind != "samba")) {
            ctx.reply(404, "unknown device or storage kind");
            return;
        }
        // resolve() is given no device, so the context must name the one to change before it is
        // called.
        ctx.device = dev;
        fs::path p;
        std::error_code ec;
        if (!ctx.resolve("/storage/" + kind, p)) {
            ctx.reply(400, "refused path");
            return;
        }
        // Attaches when "attached" is left out. Detaching deletes the folder with its files, so
        // storage attached again starts empty. Repeating either is no error: an existing folder,
        // or one already gone, leaves ec clear.
        if (ctx.flag("attached", true))
            fs::create_directories(p, ec);
        else
            fs::remove_all(p, ec);
        if (ec) {
            ctx.reply(500, ec.message());
            return;
        }
        ctx.ok();
    });
}

} // namespace sim

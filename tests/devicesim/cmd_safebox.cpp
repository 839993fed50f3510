// The safe box: its password (set once, then changed only with the old one),
// its listing (which the device answers without an unlock), and moves into,
// within and out of it. The password arrives as the client's digest and is
// compared as text.
#include "cmdkit.h"
#include "filecatalog.h"
#include "handlers.h"
#include "safebox.h"
#include "simpaths.h"

namespace sim {

// The box is an ordinary folder at this path in the device folder. moveInSafetyBox and
// removeFromSafetyBox test for this exact path as well as for isUnder, so the box folder itself is
// refused as an entry to move.
const char* const kSafeBoxRel = "/.safebox";

namespace {

    struct Box {
        std::string password;   // empty: none set
    };

    // Built on first use, so it does not depend on the order in which other statics are set up.
    // The callers below read or change a Box inside the callback they give to with().
    PerDevice<Box>& boxes()
    {
        static PerDevice<Box> b;
        return b;
    }

    // The callback returns the text by value, so callers compare their own copy after with() has
    // ended.
    std::string passwordOf(const SimDevice& dev)
    {
        return boxes().with(dev, [](Box& b) { return b.password; });
    }

    // Picture 1, video 2, music 3, document 4; 0 (or any other) every entry.
    bool ofFileType(const FolderEntry& e, int fileType)
    {
        // Types 1 to 3 drop folders as well as other files, so a list of pictures shows no
        // subfolder to open; 0 keeps both.
        switch (fileType) {
        case 1:
            return inClass(e, FileClass::Picture) && !e.isDir;
        case 2:
            return inClass(e, FileClass::Video) && !e.isDir;
        case 3:
            return inClass(e, FileClass::Music) && !e.isDir;
        case 4:
            return inDocClass(e, DocClass::All);
        default:
            return true;
        }
    }

    void checkSafetyBox(Context& ctx)
    {
        Json::Value data(Json::objectValue);
        data["hasSafetyBoxCode"] = !passwordOf(*ctx.device).empty();
        ctx.ok(data);
    }

    // The first password goes through the same comparison as a change: the stored text is then
    // empty, so "old" must be empty too. After "a1" is set, only a request with "old" equal to
    // "a1" can replace it.
    void setSafetyBoxPwd(Context& ctx)
    {
        const std::string old = ctx.str("old");
        const std::string pwd = ctx.str("pwd");
        // An empty text stands for "none set", so storing one would make the box look as if it had
        // never had a password.
        if (pwd.empty()) {
            ctx.reply(code::BadName, "an empty password");
            return;
        }
        // The comparison and the store share one callback and thus the same Box; the reply is sent
        // once with() has returned.
        const bool set = boxes().with(*ctx.device, [&](Box& b) {
            if (b.password != old)
                return false;
            b.password = pwd;
            return true;
        });
        if (set)
            ctx.ok();
        else
            ctx.reply(code::WrongPassword, "the old password is wrong");
    }

    void checkSafetyBoxPwd(Context& ctx)
    {
        const std::string password = passwordOf(*ctx.device);
        // This test has to come first: with nothing set, an empty "pwd" would equal the empty
        // stored text and be answered as correct.
        if (password.empty())
            ctx.reply(code::NoPassword, "no safe-box password is set");
        else if (ctx.str("pwd") != password)
            ctx.reply(code::WrongPassword, "wrong password");
        else
            ctx.ok();
    }

    // One page of a folder of the box: folders first, then files by name.
    void getSafetyBoxList(Context& ctx)
    {
        std::string rel;
        if (!safeBoxFolder(ctx, ctx.int64("fileId"), rel))
            return;
        std::vector<FolderEntry> entries;
        listFolder(*ctx.device, rel, entries);
        const int fileType = ctx.integer("fileType");
        // Filtering comes before paging, so the page is cut from the matching entries alone: 3
        // videos among 100 entries are paged as 3.
        entries.erase(std::remove_if(entries.begin(), entries.end(),
                          [fileType](const FolderEntry& e) { return !ofFileType(e, fileType); }),
            entries.end());
        sortEntries(entries, SortBy::Name, true);
        ctx.ok(pageOf(*ctx.device, ctx.state.accessId, entries, ctx.int64("pageNo"), ctx.int64("pageSize", 60)));
    }

    // The folders of a folder of the box, for the folder picker.
    void getSafetyBoxFileDirPath(Context& ctx)
    {
        std::string rel;
        if (!safeBoxFolder(ctx, ctx.int64("fileId"), rel))
            return;
        std::vector<FolderEntry> entries;
        listFolder(*ctx.device, rel, entries);
        entries.erase(
            std::remove_if(entries.begin(), entries.end(), [](const FolderEntry& e) { return !e.isDir; }), entries.end());
        // The pages count folders only, since the files are already gone from entries. The loop
        // below takes last as one past the end: first 0 and last 60 give entries 0 to 59.
        const Page page = pageByNumber(ctx.int64("pageNo"), ctx.int64("pageSize", 60), entries.size());
        Json::Value list(Json::arrayValue);
        for (size_t i = page.first; i < page.last; ++i) {
            Json::Value o(Json::objectValue);
            o["id"] = Json::Int64(entries[i].id);
            o["name"] = entries[i].name;
            o["filePath"] = entries[i].rel;
            o["lastModified"] = Json::Int64(entries[i].mtimeMs);
            list.append(o);
        }
        Json::Value data(Json::objectValue);
        data["totalPages"] = Json::Int64(page.totalPages);
        data["listPath"] = list;
        ctx.ok(data);
    }

    // Moves each entry into toDir under a free name; the first failure ends the
    // command, the moves before it stay.
    void moveAll(Context& ctx, const std::vector<FolderEntry>& entries, const std::string& toDir)
    {
        // newRel is filled for each move but not passed on, so a client has to list the target
        // again to learn a name that was changed.
        for (const FolderEntry& e : entries) {
            std::string newRel, error;
            if (!copyEntry(*ctx.device, e.rel, toDir, true, newRel, error)) {
                ctx.reply(code::Refused, error);
                return;
            }
        }
        ctx.ok();
    }

    void addToSafetyBox(Context& ctx)
    {
        std::vector<FolderEntry> entries;
        std::string box;
        // The ids are looked up before the box folder is made, and a failure on the left skips the
        // right side, so at most one of the two sends its reply.
        if (!entriesOfIds(ctx, ctx.body["fileIds"], entries) || !safeBoxFolder(ctx, 0, box))
            return;
        // Every entry is checked before the first is moved, so one reserved path in the list
        // leaves all of them where they were.
        for (const FolderEntry& e : entries) {
            if (isReservedPath(e.rel)) {
                ctx.reply(code::Refused, "already in the safe box or on other storage");
                return;
            }
        }
        moveAll(ctx, entries, box);
    }

    void moveInSafetyBox(Context& ctx)
    {
        std::string to;
        std::vector<FolderEntry> entries;
        // This command names a single id, wrapped in an array so that entriesOfIds can look it up
        // as it does a list.
        Json::Value one(Json::arrayValue);
        one.append(ctx.body["movieFileId"]);
        if (!entriesOfIds(ctx, one, entries) || !safeBoxFolder(ctx, ctx.int64("targetId"), to))
            return;
        // front() relies on entriesOfIds having succeeded for the one id above, so this test must
        // stay after that call.
        if (!isUnder(entries.front().rel, kSafeBoxRel) || entries.front().rel == kSafeBoxRel) {
            ctx.reply(code::NotFound, "not in the safe box");
            return;
        }
        moveAll(ctx, entries, to);
    }

    void removeFromSafetyBox(Context& ctx)
    {
        std::vector<FolderEntry> entries;
        if (!entriesOfIds(ctx, ctx.body["fileIds"], entries))
            return;
        std::string to;
        FolderEntry dir;
        // The order matters: pathOfId fills the path that entryAt reads, and entryAt fills dir
        // before isDir is looked at. A reserved target is refused, so this command cannot move
        // entries back into the box.
        if (!ctx.pathOfId(ctx.int64("dirId"), to) || !entryAt(*ctx.device, to, dir) || !dir.isDir
            || isReservedPath(to)) {
            ctx.reply(code::NotFound, "folder not found");
            return;
        }
        // As in addToSafetyBox, the whole list is checked before anything moves.
        for (const FolderEntry& e : entries) {
            if (!isUnder(e.rel, kSafeBoxRel) || e.rel == kSafeBoxRel) {
                ctx.reply(code::NotFound, "not in the safe box");
                return;
            }
        }
        moveAll(ctx, entries, to);
    }

} // namespace

bool safeBoxHasPassword(const SimDevice& dev)
{
    return !passwordOf(dev).empty();
}

// Turns an id into the path of a folder in the box, making the box first if needed. On false the
// reply has been sent and the caller must just return; rel may then hold a path that was refused.
bool safeBoxFolder(Context& ctx, int64_t id, std::string& rel)
{
    fs::path box;
    std::error_code ec;
    // create_directories also returns false when the folder already exists, so the comma
    // expression drops its result and tests ec, which is set only on a real failure.
    if (!ctx.resolve(kSafeBoxRel, box) || (fs::create_directories(box, ec), ec)) {
        ctx.reply(code::Refused, "the safe box is not available");
        return false;
    }
    // 0 means the box itself and is not looked up; addToSafetyBox passes it to get the top level.
    if (id == 0) {
        rel = kSafeBoxRel;
        return true;
    }
    FolderEntry e;
    if (!ctx.pathOfId(id, rel) || !isUnder(rel, kSafeBoxRel) || !entryAt(*ctx.device, rel, e) || !e.isDir) {
        ctx.reply(code::NotFound, "no such folder in the safe box");
        return false;
    }
    return true;
}

void registerSafeBoxCommands(Registry& r)
{
    r.deviceCommand("checkSafetyBox", checkSafetyBox);
    r.deviceCommand("setSafetyBoxPwd", setSafetyBoxPwd);
    r.deviceCommand("checkSafetyBoxPwd", checkSafetyBoxPwd);
    r.deviceCommand("getSafetyBoxList", getSafetyBoxList);
    r.deviceCommand("getSafetyBoxFileDirPath", getSafetyBoxFileDirPath);
    r.deviceCommand("addToSafetyBox", addToSafetyBox);
    r.deviceCommand("moveInSafetyBox", moveInSafetyBox);
    r.deviceCommand("removeFromSafetyBox", removeFromSafetyBox);
    // Tests set a password as if a user had: {deviceId, password (the digest
    // text the client sends)}.
    r.control("safebox/password", [](Context& ctx) {
        SimDevice* dev = ctx.state.device(ctx.str("deviceId"));
        const std::string password = ctx.str("password");
        if (!dev || password.empty()) {
            ctx.reply(code::NotFound, "unknown device or no password");
            return;
        }
        // Replaces whatever was stored without asking for the old password, unlike
        // setSafetyBoxPwd.
        boxes().with(*dev, [&](Box& b) { b.password = password; });
        ctx.ok();
    });
}

} // namespace sim

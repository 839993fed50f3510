// Labels: named sets of device files. Three commands have paths of their own
// ("/device/createLabel.json", "/device/updateLabel.json",
// "/device/deleteLabel.json"); the rest go to the command path. Label ids are
// small: the command that attaches labels sends them as 32-bit integers.
#include "cmdkit.h"
#include "devicemarks.h"
#include "filecatalog.h"
#include "handlers.h"
#include "safebox.h"

#include <algorithm>
#include <set>

namespace sim {

namespace {

    // The files are held as ids and turned into paths only when listed, so the id of a deleted
    // file may stay in the set; filesOf passes over it. Being a set, it holds a file once however
    // often it is attached.
    struct Label {
        int64_t id = 0;
        std::string name;
        int64_t updateTime = 0;
        // Taken from "photoId" as sent; no check is made that such a picture exists.
        int64_t imgId = 0;
        std::set<int64_t> files;
    };

    struct Labels {
        // Only counts up, so the id of a deleted label is not given out again. Starting at 101
        // leaves 0 free to mean "no label", which createLabel, takenBy and labelMarkOf rely on.
        int64_t next = 101;
        // Ordered by id, and as ids only grow this is also the order in which the labels were
        // made.
        std::map<int64_t, Label> byId;
    };

    // The one store behind the commands here and labelMarkOf, built at the first call and kept
    // until the program ends. It is reached through with(), which hands a function the labels of
    // one device.
    PerDevice<Labels>& labels()
    {
        static PerDevice<Labels> l;
        return l;
    }

    // The files of a label that are still on the device, by name. A file in
    // the safe box is in no label: the box's files show only behind its password.
    std::vector<FolderEntry> filesOf(Context& ctx, const std::set<int64_t>& ids, const std::string& word)
    {
        std::vector<FolderEntry> out;
        for (int64_t id : ids) {
            std::string rel;
            FolderEntry e;
            // The order matters: pathOfId fills rel for the two tests after it, and entryAt fills
            // e before its name is compared.
            if (ctx.pathOfId(id, rel) && !isUnder(rel, kSafeBoxRel) && entryAt(*ctx.device, rel, e)
                && containsText(e.name, word))
                out.push_back(e);
        }
        // The ids come out of the set in number order, so the sort by name is needed for the pages
        // to follow on.
        sortEntries(out, SortBy::Name, true);
        return out;
    }

    Json::Value labelJson(Context& ctx, const Label& l)
    {
        Json::Value o(Json::objectValue);
        o["id"] = Json::Int64(l.id);
        o["name"] = l.name;
        o["updateTime"] = Json::Int64(l.updateTime);
        o["owner"] = ctx.state.accessId;
        o["imgId"] = Json::Int64(l.imgId);
        // Counts what filesOf would list, not the ids held: a label with five ids, one of them
        // deleted since, reports 4. This looks up each file of the label, so a long list of labels
        // costs many look-ups.
        o["fileNum"] = Json::Int64(int64_t(filesOf(ctx, l.files, std::string()).size()));
        return o;
    }

    // getLabelList2 and findLabel: labels in the order they were made.
    void listLabels(Context& ctx, const std::string& word)
    {
        // Copies the matching labels out, so the file look-ups in labelJson run after with() has
        // returned.
        std::vector<Label> found = labels().with(*ctx.device, [&](Labels& s) {
            std::vector<Label> out;
            for (const auto& [id, l] : s.byId)
                if (containsText(l.name, word))
                    out.push_back(l);
            return out;
        });
        std::vector<Json::Value> items;
        for (const Label& l : found)
            items.push_back(labelJson(ctx, l));
        const Page page = pageByNumber(ctx.int64("pageNo"), ctx.int64("pageSize", 60), items.size());
        Json::Value data(Json::objectValue);
        // The count of all labels found, not of those on this page.
        data["labelNum"] = Json::Int64(int64_t(items.size()));
        data["totalPages"] = Json::Int64(page.totalPages);
        data["pageNo"] = Json::Int64(page.pageNo);
        data["Labels"] = sliceOf(items, page);
        ctx.ok(data);
    }

    // getFilePathForLabel2 and findLabelFile.
    void listLabelFiles(Context& ctx, const std::string& word)
    {
        const int64_t id = ctx.int64("labelId");
        std::set<int64_t> ids;
        // Tells an unknown label, which is refused, from a known one without files, which gives an
        // empty page.
        const bool known = labels().with(*ctx.device, [&](Labels& s) {
            auto it = s.byId.find(id);
            if (it == s.byId.end())
                return false;
            ids = it->second.files;
            return true;
        });
        if (!known) {
            ctx.reply(code::NotFound, "no such label");
            return;
        }
        ctx.ok(pageOf(*ctx.device, ctx.state.accessId, filesOf(ctx, ids, word), ctx.int64("pageNo"),
            ctx.int64("pageSize", 60)));
    }

    // Names are compared exactly, so "Trip" and "trip" can both exist. An update passes its own id
    // as except and may so keep its name; createLabel passes 0, which no label has.
    bool takenBy(const Labels& s, const std::string& name, int64_t except)
    {
        for (const auto& [id, l] : s.byId)
            if (id != except && l.name == name)
                return true;
        return false;
    }

    void createLabel(Context& ctx)
    {
        const std::string name = ctx.str("name");
        if (name.empty()) {
            ctx.reply(code::BadName, "a label needs a name");
            return;
        }
        // Name check and insertion share one call of with(). A result of 0 means the name is
        // taken; a real id is 101 or more.
        const int64_t id = labels().with(*ctx.device, [&](Labels& s) -> int64_t {
            if (takenBy(s, name, 0))
                return 0;
            Label l;
            l.id = s.next++;
            l.name = name;
            l.updateTime = nowMs();
            l.imgId = ctx.int64("photoId");
            s.byId[l.id] = l;
            return l.id;
        });
        if (id == 0) {
            ctx.reply(code::Exists, "a label of that name exists");
            return;
        }
        Json::Value data(Json::objectValue);
        data["labelId"] = Json::Int64(id);
        ctx.ok(data);
    }

    void updateLabel(Context& ctx)
    {
        const int64_t id = ctx.int64("labelId");
        const std::string name = ctx.str("newName");
        if (name.empty()) {
            ctx.reply(code::BadName, "a label needs a name");
            return;
        }
        // Yields 1 when done, otherwise the code to reply with. Both checks come before the first
        // assignment, so a refused update leaves the label as it was.
        const int result = labels().with(*ctx.device, [&](Labels& s) {
            auto it = s.byId.find(id);
            if (it == s.byId.end())
                return code::NotFound;
            if (takenBy(s, name, id))
                return code::Exists;
            it->second.name = name;
            // The picture is replaced along with the name at every update, not kept from before.
            it->second.imgId = ctx.int64("photoId");
            it->second.updateTime = nowMs();
            return 1;
        });
        if (result == 1)
            ctx.ok();
        else
            ctx.reply(result, result == code::NotFound ? "no such label" : "a label of that name exists");
    }

    void deleteLabel(Context& ctx)
    {
        const Json::Value* idsList = namedList(ctx, "labelIds", "labels");
        if (!idsList)
            return;
        const Json::Value& ids = *idsList;
        Json::Value results(Json::arrayValue);
        labels().with(*ctx.device, [&](Labels& s) {
            for (const Json::Value& v : ids) {
                // Anything but a whole number becomes 0, which matches no label, so it gets a
                // result with isDelete 0 instead of refusing the request. If 101 is named twice,
                // the first result says 1 and the second 0.
                const int64_t id = v.isIntegral() ? v.asInt64() : 0;
                Json::Value r(Json::objectValue);
                r["labelId"] = Json::Int64(id);
                r["isDelete"] = s.byId.erase(id) > 0 ? 1 : 0;
                results.append(r);
            }
        });
        Json::Value data(Json::objectValue);
        data["deleteLabels"] = results;
        ctx.ok(data);
    }

    // relateLabel3 (labelIds, a list) and delRelateLabel2 (labelId, one): the
    // files and labels must all exist; answers the names of the labels.
    void relate(Context& ctx, bool attach)
    {
        std::vector<FolderEntry> files;
        if (!entriesOfIds(ctx, ctx.body["fileIds"], files))
            return;
        std::vector<int64_t> ids;
        if (attach) {
            // An entry that is not a whole number becomes 0 and so fails the check for known
            // labels below.
            for (const Json::Value& v : ctx.body["labelIds"])
                ids.push_back(v.isIntegral() ? v.asInt64() : 0);
        } else {
            ids.push_back(ctx.int64("labelId"));
        }
        if (files.empty() || ids.empty()) {
            ctx.reply(code::Refused, "no files or labels named");
            return;
        }
        Json::Value names(Json::arrayValue);
        const bool known = labels().with(*ctx.device, [&](Labels& s) {
            // All labels are checked before any is changed, so one unknown id leaves the others
            // untouched. It also keeps the s.byId[id] below from creating an empty label.
            for (int64_t id : ids)
                if (!s.byId.count(id))
                    return false;
            for (int64_t id : ids) {
                Label& l = s.byId[id];
                for (const FolderEntry& f : files) {
                    if (attach)
                        l.files.insert(f.id);
                    else
                        l.files.erase(f.id);
                }
                names.append(l.name);
            }
            return true;
        });
        if (!known) {
            ctx.reply(code::NotFound, "no such label");
            return;
        }
        Json::Value data(Json::objectValue);
        // Attaching answers with a list of names, detaching with a single one; names[0] is there
        // because an empty ids was refused above.
        if (attach)
            data["labelName"] = names;
        else
            data["labelName"] = names[0];
        ctx.ok(data);
    }

} // namespace

// Goes through the labels in id order and stops at the first that holds the file: one in both 103
// and 101 gives 101, one in none gives 0. It does not check that the file still exists.
int64_t labelMarkOf(const SimDevice& dev, int64_t id)
{
    return labels().with(dev, [id](Labels& s) {
        for (const auto& [labelId, l] : s.byId)
            if (l.files.count(id))
                return labelId;
        return int64_t(0);
    });
}

void registerLabelCommands(Registry& r)
{
    // Listing and searching share one function; the plain lists pass an empty word.
    r.deviceCommand("getLabelList2", [](Context& ctx) { listLabels(ctx, std::string()); });
    r.deviceCommand("findLabel", [](Context& ctx) { listLabels(ctx, ctx.str("keyValue")); });
    r.deviceCommand("getFilePathForLabel2", [](Context& ctx) { listLabelFiles(ctx, std::string()); });
    r.deviceCommand("findLabelFile", [](Context& ctx) { listLabelFiles(ctx, ctx.str("keyValue")); });
    r.device("/device/createLabel.json", "createLabel", createLabel);
    r.device("/device/updateLabel.json", "updateLabel", updateLabel);
    r.device("/device/deleteLabel.json", "deleteLabel", deleteLabel);
    r.deviceCommand("relateLabel3", [](Context& ctx) { relate(ctx, true); });
    r.deviceCommand("delRelateLabel2", [](Context& ctx) { relate(ctx, false); });
}

} // namespace sim

// Public groups: named groups of the device's users, each member with a right
// (0 manager, the owner; 1 editor; 2 browse only) and a folder of its own,
// "/.pubgroups/<id>". The signed-in account acts in every command: the owner
// renames, deletes, hands over and manages members; editors change the
// group's entries; anyone leaves but the owner. Group ids are small (the
// commands carry them as 32-bit integers); a new group takes the next id whose
// folder does not exist yet.
//
// Listing and creating folders of a group (getPubFileList, createPubDir,
// createPubDirs) and copies between groups, attached storage and the device
// live in cmd_queues.cpp and cmd_storage.cpp; they, and uploads, ask mayAddAt
// (simgroups.h) whether the account may add to the group's folder.
#include "cmdkit.h"
#include "filecatalog.h"
#include "handlers.h"
#include "simgroups.h"
#include "simpaths.h"
#include "simusers.h"

#include <algorithm>
#include <tuple>

namespace sim {

namespace {

    // A smaller number is a stronger right, and the checks below rely on that order: "authority >
    // kEditor" shuts out a browser (2) and lets the owner (0) and editors (1) through. Renumbering
    // would break those comparisons and the sorting of the member list.
    constexpr int kOwner = 0;
    constexpr int kEditor = 1;
    constexpr int kBrowser = 2;

    // One user's place in a group, keyed by access id in Group::members. A default-made entry
    // browses only, so an entry inserted by operator[] carries the weakest right until one is set.
    struct Member {
        int authority = kBrowser;
        // Milliseconds at which the user joined; 0 marks an entry that has just been inserted,
        // which editPubGroupMember tests for.
        int64_t since = 0;
        // Sorts members that hold the same right in getPubGroupMemList.
        int64_t order = 0;
    };

    // The owner has no field of its own: it is the member whose right is kOwner. Commands that
    // change members must therefore keep such an entry, which is why editing, removing and leaving
    // refuse to touch it.
    struct Group {
        int id = 0;
        std::string name;
        std::string diskSerial;
        int64_t createTime = 0;
        int64_t lastModified = 0;
        std::map<std::string, Member> members;

        // Scans the members in access id order; the result is empty when nobody holds the owner's
        // right.
        std::string owner() const
        {
            for (const auto& [id, m] : members)
                if (m.authority == kOwner)
                    return id;
            return std::string();
        }
    };

    // The groups of one device. The map key and Group::id are the same number, set together in
    // createPubGroup.
    struct Groups {
        int64_t order = 0;
        std::map<int, Group> byId;
    };

    PerDevice<Groups>& groups()
    {
        // Built on the first call and kept until the program ends, so groups last across requests
        // but not across runs, while their folders may remain on disk.
        static PerDevice<Groups> g;
        return g;
    }

    // folderOf(12) gives "/.pubgroups/12", without a closing slash. mayAddAt reads the id back out
    // of this form, so the two must change together.
    std::string folderOf(int id) { return "/.pubgroups/" + std::to_string(id); }

    std::string nameOf(const SimState& state, const std::string& accessId)
    {
        // A user the device does not know is shown by the access id itself.
        SimUser u;
        return deviceUser(state, accessId, u) ? u.markName : accessId;
    }

    // Runs change(group) on group gId for the signed-in account, whose right
    // must be at least the one given (0 owner, 1 editor, 2 any member). change
    // answers 1 or a reply code; the reply follows.
    void onGroup(Context& ctx, int gId, int authority, const std::function<int(Group&, std::string&)>& change)
    {
        // Declared outside the lambda because the text is filled in there but sent only after
        // with() has returned.
        std::string info;
        const int result = groups().with(*ctx.device, [&](Groups& s) {
            auto it = s.byId.find(gId);
            if (it == s.byId.end()) {
                info = "no such group";
                return code::NotFound;
            }
            auto me = it->second.members.find(ctx.state.accessId);
            // With authority 1, a member whose right is 0 or 1 passes and one with 2 is refused. A
            // missing group is answered before this, so the two cases have different codes.
            if (me == it->second.members.end() || me->second.authority > authority) {
                info = "not allowed in this group";
                return code::Refused;
            }
            // Nothing is rolled back when change refuses, so a change must finish all its checks
            // before its first write to the group.
            const int r = change(it->second, info);
            // A refused change leaves the time of last modification as it was.
            if (r == 1)
                it->second.lastModified = nowMs();
            return r;
        });
        if (result == 1)
            ctx.ok();
        else
            ctx.reply(result, info);
    }

    // Adds up the sizes by walking the group's folder afresh on each call, so the figure is
    // current but costs a full walk per group.
    int64_t sizeOf(Context& ctx, int id)
    {
        int64_t total = 0;
        walkEntries(*ctx.device, folderOf(id), [&total](const FolderEntry& e) { total += e.size; });
        return total;
    }

    Json::Value groupJson(Context& ctx, const Group& g)
    {
        const std::string owner = g.owner();
        auto me = g.members.find(ctx.state.accessId);
        Json::Value o(Json::objectValue);
        o["id"] = g.id;
        o["name"] = g.name;
        o["ower"] = owner;
        o["userName"] = nameOf(ctx.state, owner);
        // The fallback 0 is also the owner's number. Both callers let only members through, so it
        // is not reached; a new caller must check membership first or a stranger would be shown as
        // the owner.
        o["memberAuthority"] = me == g.members.end() ? 0 : me->second.authority;
        o["status"] = 1;
        o["totalSize"] = Json::Int64(sizeOf(ctx, g.id));
        o["diskSerial"] = g.diskSerial;
        o["createTime"] = Json::Int64(g.createTime);
        o["lastModified"] = Json::Int64(g.lastModified);
        return o;
    }

    // Returns copies, in order of id, so callers can sort them, walk folders and reply after
    // with() has ended. Changing a copy does not change the stored group; changes go through
    // onGroup or groups().with.
    std::vector<Group> groupsWhere(Context& ctx, const std::function<bool(const Group&)>& keep)
    {
        return groups().with(*ctx.device, [&](Groups& s) {
            std::vector<Group> out;
            for (const auto& [id, g] : s.byId)
                if (keep(g))
                    out.push_back(g);
            return out;
        });
    }

    void createPubGroup(Context& ctx)
    {
        const std::string name = ctx.str("name");
        if (name.empty()) {
            ctx.reply(code::BadName, "a group needs a name");
            return;
        }
        // Answers the new id, or 0 for failure; ids start at 1, so 0 is never a real group.
        const int id = groups().with(*ctx.device, [&](Groups& s) {
            int id = 1;
            fs::path p;
            std::error_code ec;
            // An id is taken if a group is recorded under it or its folder is on disk. With groups
            // 1 and 2 recorded and a folder 3 left over, the new group gets 4 and does not inherit
            // old files. A path that does not resolve ends the search and is caught by the next
            // check.
            while (s.byId.count(id) || (ctx.resolve(folderOf(id), p) && fs::exists(p, ec)))
                ++id;
            // create_directories also returns false for a folder that already exists, but the loop
            // has just ruled that out, so false means failure here. The folder comes before the
            // record, so a failure leaves no group behind.
            if (!ctx.resolve(folderOf(id), p) || !fs::create_directories(p, ec))
                return 0;
            Group& g = s.byId[id];
            g.id = id;
            g.name = name;
            g.diskSerial = ctx.str("diskSerial");
            g.createTime = g.lastModified = nowMs();
            // The creator is the first member and the owner, with the group's creation time as the
            // time of joining.
            g.members[ctx.state.accessId] = Member {kOwner, g.createTime, ++s.order};
            return id;
        });
        if (id == 0) {
            ctx.reply(code::Refused, "cannot make the group's folder");
            return;
        }
        Json::Value data(Json::objectValue);
        data["groupId"] = id;
        ctx.ok(data);
    }

    void modifyPubGroupName(Context& ctx)
    {
        const std::string name = ctx.str("gName");
        // The name is checked inside the change, so a missing group or a caller who is not the
        // owner is reported before an empty name.
        onGroup(ctx, ctx.integer("gId"), kOwner, [&](Group& g, std::string& info) {
            if (name.empty()) {
                info = "a group needs a name";
                return code::BadName;
            }
            g.name = name;
            return 1;
        });
    }

    // Only the owner deletes, every group named or none.
    void delPubGroup(Context& ctx)
    {
        const Json::Value* idsList = namedList(ctx, "gIds", "groups");
        if (!idsList)
            return;
        const Json::Value& ids = *idsList;
        std::vector<int> gone;
        // Works on the device's groups directly because onGroup handles one group at a time, and
        // here no group may go unless all can.
        const int result = groups().with(*ctx.device, [&](Groups& s) {
            for (const Json::Value& v : ids) {
                // A value that is not an int is looked up as 0, which no group has, and so ends as
                // "no such group".
                auto it = s.byId.find(v.isInt() ? v.asInt() : 0);
                if (it == s.byId.end())
                    return code::NotFound;
                if (it->second.owner() != ctx.state.accessId)
                    return code::Refused;
            }
            // The first pass has shown every value to be an int with a group, so asInt cannot
            // fail. An id named twice does no harm: the second erase finds nothing.
            for (const Json::Value& v : ids) {
                s.byId.erase(v.asInt());
                gone.push_back(v.asInt());
            }
            return 1;
        });
        if (result != 1) {
            ctx.reply(result, result == code::NotFound ? "no such group" : "only the owner deletes a group");
            return;
        }
        // The folders go after the records. If a folder cannot be removed, createPubGroup still
        // finds it on disk and passes over its id. For an id named twice, remove_all on a missing
        // path is not an error.
        for (int id : gone) {
            fs::path p;
            std::error_code ec;
            if (ctx.resolve(folderOf(id), p))
                fs::remove_all(p, ec);
            ctx.device->ids.remove(folderOf(id));
        }
        ctx.ok();
    }

    // Collects the access ids of the request and stops at the first one that is not a user of the
    // device. On false the reply has already been sent, so the caller just returns. Repeated ids
    // stay in the list.
    bool namedUsers(Context& ctx, std::vector<std::string>& out)
    {
        for (const Json::Value& v : ctx.body["accessIds"]) {
            SimUser u;
            if (!v.isString() || !deviceUser(ctx.state, v.asString(), u)) {
                ctx.reply(code::NotFound, "no such user");
                return false;
            }
            out.push_back(u.accessId);
        }
        // A missing "accessIds" is iterated as an empty list and ends here.
        if (out.empty()) {
            ctx.reply(code::Refused, "no users named");
            return false;
        }
        return true;
    }

    // Adds users as editors or browsers, or changes their right; the owner stays
    // the owner.
    void editPubGroupMember(Context& ctx)
    {
        std::vector<std::string> users;
        if (!namedUsers(ctx, users))
            return;
        const int authority = ctx.integer("memberAuth");
        onGroup(ctx, ctx.integer("gId"), kOwner, [&](Group& g, std::string& info) {
            // Refusing 0 keeps this command from making a second owner; a handover goes through
            // changePubGroupOwner.
            if (authority != kEditor && authority != kBrowser) {
                info = "a member is an editor (1) or browses only (2)";
                return code::Refused;
            }
            // All users are checked before any is changed, so one bad name leaves the whole group
            // as it was. count comes before operator[], which would otherwise insert the user
            // during the check.
            for (const std::string& id : users) {
                if (g.members.count(id) && g.members[id].authority == kOwner) {
                    info = "the owner's authority does not change";
                    return code::Refused;
                }
            }
            for (const std::string& id : users) {
                // Inserts a new member or finds the existing one. Only a new entry has since 0, so
                // a member whose right changes keeps the time and place of joining.
                Member& m = g.members[id];
                if (m.since == 0) {
                    m.since = nowMs();
                    // The size already includes the entry just inserted: the first user added to a
                    // group of one gets 2.
                    m.order = int64_t(g.members.size());
                }
                m.authority = authority;
            }
            return 1;
        });
    }

    void delPubGroupMember(Context& ctx)
    {
        std::vector<std::string> users;
        if (!namedUsers(ctx, users))
            return;
        onGroup(ctx, ctx.integer("gId"), kOwner, [&](Group& g, std::string& info) {
            // Checks every user first and erases in a second loop, so the list is removed as a
            // whole or not at all. A user named twice passes, since the second erase does nothing.
            for (const std::string& id : users) {
                auto it = g.members.find(id);
                if (it == g.members.end()) {
                    info = "not a member";
                    return code::NotFound;
                }
                if (it->second.authority == kOwner) {
                    info = "the owner is not removed";
                    return code::Refused;
                }
            }
            for (const std::string& id : users)
                g.members.erase(id);
            return 1;
        });
    }

    // A member leaves; the owner must hand the group over first.
    void exitPubGroup(Context& ctx)
    {
        const std::string who = ctx.str("accessId");
        // kBrowser is the weakest right, so any member gets past onGroup; who may leave is decided
        // inside.
        onGroup(ctx, ctx.integer("gId"), kBrowser, [&](Group& g, std::string& info) {
            auto it = g.members.find(who);
            if (it == g.members.end()) {
                info = "not a member";
                return code::NotFound;
            }
            // The account to leave comes from the request and must be the signed-in one. Naming
            // the owner gives the owner's message, whoever asks.
            if (who != ctx.state.accessId || it->second.authority == kOwner) {
                info = it->second.authority == kOwner ? "the owner hands the group over first"
                                                      : "only oneself leaves";
                return code::Refused;
            }
            g.members.erase(it);
            return 1;
        });
    }

    // The owner hands the group to a member, and stays as an editor.
    void changePubGroupOwner(Context& ctx)
    {
        const std::string from = ctx.str("fromUser");
        const std::string to = ctx.str("toUser");
        onGroup(ctx, ctx.integer("gId"), kOwner, [&](Group& g, std::string& info) {
            // onGroup has already shown that the signed-in account is the owner; this ties the
            // request's "fromUser" to it.
            if (from != ctx.state.accessId) {
                info = "only the owner hands the group over";
                return code::Refused;
            }
            auto it = g.members.find(to);
            if (it == g.members.end() || to == from) {
                info = "the new owner must be another member";
                return code::NotFound;
            }
            // The entry exists, because onGroup found the signed-in account among the members and
            // from equals it. Both rights change within one call, so the group is not left without
            // an owner or with two.
            g.members[from].authority = kEditor;
            it->second.authority = kOwner;
            return 1;
        });
    }

    // The groups of the signed-in account (queryType 1: only those it owns),
    // by name (condition 1: by creation), isSort descending; paged by offset.
    void getPubGroupList(Context& ctx)
    {
        const std::string me = ctx.state.accessId;
        const bool ownedOnly = ctx.integer("queryType") == 1;
        // Membership is tested first, so queryType 1 only narrows the list to groups in which this
        // account is the owner.
        std::vector<Group> found = groupsWhere(ctx, [&](const Group& g) {
            return g.members.count(me) && (!ownedOnly || g.owner() == me);
        });
        const bool byTime = ctx.integer("condition") == 1;
        const bool descending = ctx.flag("isSort");
        // The id settles equal names or times: two groups named "a" with ids 3 and 5 come in that
        // order, so the order is the same from one page request to the next.
        auto before = [byTime](const Group& a, const Group& b) {
            return byTime ? std::tie(a.createTime, a.id) < std::tie(b.createTime, b.id)
                          : std::tie(a.name, a.id) < std::tie(b.name, b.id);
        };
        // Descending swaps the arguments instead of negating the result. A negated comparison
        // would be true for equal elements, which std::sort does not allow.
        std::sort(found.begin(), found.end(),
            [&](const Group& a, const Group& b) { return descending ? before(b, a) : before(a, b); });
        // Entries are built for all groups found, not only for the page, so each request walks
        // every one of their folders through sizeOf.
        std::vector<Json::Value> items;
        for (const Group& g : found)
            items.push_back(groupJson(ctx, g));
        const Page page = pageByOffset(ctx.int64("offset"), ctx.int64("pageSize", 60), items.size());
        Json::Value data(Json::objectValue);
        // Answers the first index of the page as worked out by pageByOffset, not the offset of the
        // request.
        data["offset"] = Json::Int64(int64_t(page.first));
        data["totalPages"] = Json::Int64(page.totalPages);
        data["totalNum"] = Json::Int64(int64_t(items.size()));
        data["listPath"] = sliceOf(items, page);
        ctx.ok(data);
    }

    void getPubGroupDetail(Context& ctx)
    {
        const int id = ctx.integer("groupId");
        // Ids are the map's keys, so this finds one group or none.
        const std::vector<Group> found = groupsWhere(ctx, [&](const Group& g) { return g.id == id; });
        if (found.empty()) {
            ctx.reply(code::NotFound, "no such group");
            return;
        }
        // A group that exists but does not include the account has its own code, apart from "no
        // such group". This check is also what groupJson relies on.
        if (!found.front().members.count(ctx.state.accessId)) {
            ctx.reply(code::Refused, "not a member");
            return;
        }
        ctx.ok(groupJson(ctx, found.front()));
    }

    // Type 1: the members, the owner first, then in the order they joined.
    // Type 2: the device's users who are not members, who can be added.
    void getPubGroupMemList(Context& ctx)
    {
        const int id = ctx.integer("groupId");
        const std::vector<Group> found = groupsWhere(ctx, [&](const Group& g) { return g.id == id; });
        if (found.empty()) {
            ctx.reply(code::NotFound, "no such group");
            return;
        }
        // Copied to a vector because the map is ordered by access id and cannot be sorted
        // otherwise.
        std::vector<std::pair<std::string, Member>> members(found.front().members.begin(), found.front().members.end());
        // The right is compared before the order of joining, so an editor (1) who joined last
        // still stands above a browser (2) who joined first. Equal orders stay in access id order,
        // as the sort is stable.
        std::stable_sort(members.begin(), members.end(), [](const auto& a, const auto& b) {
            return a.second.authority != b.second.authority ? a.second.authority < b.second.authority
                                                            : a.second.order < b.second.order;
        });
        // Any type other than 2 keeps the member list built above.
        if (ctx.integer("type") == 2) {
            members.clear();
            for (const SimUser& u : deviceUsers(ctx.state))
                if (!found.front().members.count(u.accessId))
                    members.emplace_back(u.accessId, Member {kBrowser, u.joinedMs, 0}); // joined the device
        }
        std::vector<Json::Value> items;
        for (const auto& [accessId, m] : members) {
            SimUser u;
            // The result is not checked, so a member the device no longer knows still gets a row
            // and is counted in totalNum.
            deviceUser(ctx.state, accessId, u);
            Json::Value o(Json::objectValue);
            o["accId"] = accessId;
            o["headImg"] = u.headImg;
            o["markName"] = u.markName;
            o["memberAuthority"] = m.authority;
            // For type 2 this is the time the user joined the device, since there is no membership
            // yet.
            o["createTime"] = Json::Int64(m.since);
            items.push_back(o);
        }
        const Page page = pageByOffset(ctx.int64("offset"), ctx.int64("pageSize", 60), items.size());
        Json::Value data(Json::objectValue);
        data["offset"] = Json::Int64(int64_t(page.first));
        data["totalPages"] = Json::Int64(page.totalPages);
        data["totalNum"] = Json::Int64(int64_t(items.size()));
        data["listPath"] = sliceOf(items, page);
        ctx.ok(data);
    }

    // The entry an id names inside group gId, for an editor of it; replies and
    // returns false otherwise.
    bool groupEntry(Context& ctx, int gId, int64_t id, FolderEntry& out)
    {
        const std::vector<Group> found = groupsWhere(ctx, [&](const Group& g) { return g.id == gId; });
        if (found.empty()) {
            ctx.reply(code::NotFound, "no such group");
            return false;
        }
        auto me = found.front().members.find(ctx.state.accessId);
        if (me == found.front().members.end() || me->second.authority > kEditor) {
            ctx.reply(code::Refused, "not allowed to change the group's entries");
            return false;
        }
        std::string rel;
        // The id must lead to a path inside this group: with gId 3, an id for "/.pubgroups/4/a" is
        // refused. The group's own folder is excluded too, so the entry commands cannot rename,
        // move or delete it. entryAt then fills out.
        if (!ctx.pathOfId(id, rel) || !isUnder(rel, folderOf(gId)) || rel == folderOf(gId)
            || !entryAt(*ctx.device, rel, out)) {
            ctx.reply(code::NotFound, "no such entry in the group");
            return false;
        }
        return true;
    }

    void modifyPubDirOrFile(Context& ctx)
    {
        FolderEntry e;
        if (!groupEntry(ctx, int(ctx.int64("groupId")), ctx.int64("fileId"), e))
            return;
        // For "/.pubgroups/3/a/b.txt" this is "/.pubgroups/3/a". groupEntry admits only paths
        // below the group's folder, so a slash is always found.
        const std::string parent = e.rel.substr(0, e.rel.rfind('/'));
        std::string newRel, error;
        // Tested before the move so that a bad name gets its own code, not the general refusal.
        if (safeName(ctx.str("newFileName")).empty()) {
            ctx.reply(code::BadName, "invalid name");
            return;
        }
        // A rename is a move into the same folder under a new name.
        if (!moveEntry(*ctx.device, e.rel, parent, ctx.str("newFileName"), newRel, error)) {
            // The case is told by moveEntry's text, so "target exists" must stay the same in both
            // places; any other error is answered as Refused.
            ctx.reply(error == "target exists" ? code::Exists : code::Refused, error);
            return;
        }
        ctx.ok();
    }

    // Every entry named must be in the group; then they go for good.
    void deletePubDirOrFile(Context& ctx)
    {
        const Json::Value* idsList = namedList(ctx, "fileIds", "entries");
        if (!idsList)
            return;
        const Json::Value& ids = *idsList;
        std::vector<FolderEntry> entries;
        // All entries are looked up before the first is deleted, so one wrong id leaves everything
        // in place. groupEntry has already replied when it returns false.
        for (const Json::Value& v : ids) {
            FolderEntry e;
            if (!groupEntry(ctx, ctx.integer("groupId"), v.isIntegral() ? v.asInt64() : 0, e))
                return;
            entries.push_back(e);
        }
        // If a folder and something inside it are both named, the inner path may already be gone;
        // remove_all takes that as nothing to do.
        for (const FolderEntry& e : entries) {
            fs::path p;
            std::error_code ec;
            if (ctx.resolve(e.rel, p))
                fs::remove_all(p, ec);
            ctx.device->ids.remove(e.rel);
        }
        ctx.ok();
    }

    // One entry into a folder of the same group (targetId 0: its root); a name
    // already there refuses the move.
    void moviePubDirOrFile(Context& ctx)
    {
        const int gId = ctx.integer("groupId");
        FolderEntry e;
        if (!groupEntry(ctx, gId, ctx.int64("movieFileId"), e))
            return;
        // The root needs its own case, because groupEntry refuses the group's own folder as an
        // entry.
        std::string to = folderOf(gId);
        if (ctx.int64("targetId") != 0) {
            FolderEntry dir;
            // Looked up with the same gId, so a target in another group is refused.
            if (!groupEntry(ctx, gId, ctx.int64("targetId"), dir))
                return;
            if (!dir.isDir) {
                ctx.reply(code::NotFound, "the target is not a folder");
                return;
            }
            to = dir.rel;
        }
        std::string newRel, error;
        if (!moveEntry(*ctx.device, e.rel, to, std::string(), newRel, error)) {
            ctx.reply(error == "target exists" ? code::Exists : code::Refused, error);
            return;
        }
        ctx.ok();
    }

} // namespace

// On false the reply has been sent with the caller's refusal code, and the caller must return
// without another. Paths that do not belong to a recorded group are allowed.
bool mayAddAt(Context& ctx, const std::string& rel, int refusal)
{
    const std::string groupsRoot = "/.pubgroups/";
    if (rel.compare(0, groupsRoot.size(), groupsRoot) != 0)
        return true;
    // Takes the part after the prefix up to the next slash: "/.pubgroups/12/a" gives "12". With no
    // further slash the count is huge and substr stops at the end of the text.
    const std::string idText = rel.substr(groupsRoot.size(), rel.find('/', groupsRoot.size()) - groupsRoot.size());
    // Nine digits are at most 999999999, which fits a 32-bit int, so stoi cannot throw. Any other
    // name is no group id and is not restricted here.
    if (idText.empty() || idText.size() > 9 || idText.find_first_not_of("0123456789") != std::string::npos)
        return true;
    const int gId = std::stoi(idText);
    const bool may = groups().with(*ctx.device, [&](Groups& s) {
        auto it = s.byId.find(gId);
        // A numbered folder without a recorded group has no members to ask about, so adding is
        // allowed.
        if (it == s.byId.end())
            return true;
        auto me = it->second.members.find(ctx.state.accessId);
        return me != it->second.members.end() && me->second.authority <= kEditor;
    });
    if (!may)
        ctx.reply(refusal, "only the group's owner and editors add to it");
    return may;
}

// Ties the command names to the handlers above; a handler not entered here cannot be reached by a
// client.
void registerPubGroupCommands(Registry& r)
{
    r.deviceCommand("createPubGroup", createPubGroup);
    r.deviceCommand("modifyPubGroupName", modifyPubGroupName);
    r.deviceCommand("delPubGroup", delPubGroup);
    r.deviceCommand("editPubGroupMember", editPubGroupMember);
    r.deviceCommand("delPubGroupMember", delPubGroupMember);
    r.deviceCommand("exitPubGroup", exitPubGroup);
    r.deviceCommand("changePubGroupOwner", changePubGroupOwner);
    r.deviceCommand("getPubGroupList", getPubGroupList);
    r.deviceCommand("getPubGroupDetail", getPubGroupDetail);
    r.deviceCommand("getPubGroupMemList", getPubGroupMemList);
    r.deviceCommand("modifyPubDirOrFile", modifyPubDirOrFile);
    r.deviceCommand("deletePubDirOrFile", deletePubDirOrFile);
    r.deviceCommand("moviePubDirOrFile", moviePubDirOrFile);
    // The owner changes a member's right from another client: {deviceId, gId, accessId, right}.
    r.control("pubgroup/right", [](Context& ctx) {
        SimDevice* dev = ctx.state.device(ctx.str("deviceId"));
        const std::string who = ctx.str("accessId");
        // A null device stops the expression before it is dereferenced. The groups are used
        // directly, not through onGroup, because the signed-in account is not the one acting; its
        // right is not asked and lastModified stays.
        const bool done = dev && groups().with(*dev, [&](Groups& s) {
            auto it = s.byId.find(ctx.integer("gId"));
            // count is asked before operator[], so an unknown user is not added as a member. The
            // owner's entry is left alone.
            if (it == s.byId.end() || !it->second.members.count(who) || it->second.members[who].authority == kOwner)
                return false;
            it->second.members[who].authority = ctx.integer("right");
            return true;
        });
        if (done)
            ctx.ok();
        else
            ctx.reply(404, "unknown device, group or member");
    });
}

} // namespace sim

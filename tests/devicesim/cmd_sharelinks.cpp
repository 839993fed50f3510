// Share links: a device creates links for its files (with or without an
// extraction code), lists and deletes them, and lists a link's top level; the
// cloud tells a receiver about a link, gives the token that opens it and takes
// reports. A folder inside a link is listed by getLinkDirPath (cmd_queues.cpp);
// opening a link's device is /api/v2/netsdk/extlink/open (cmd_netsdk.cpp).
#include "cmdkit.h"
#include "filecatalog.h"
#include "handlers.h"
#include "replycodes.h"

#include <algorithm>
#include <regex>

namespace sim {

namespace {

    constexpr int kBadReport = 2203;
    // Every link has this one creator. linkJson sends the id as a number, shareInfo and shareToken
    // as text.
    constexpr int kCreatorId = 10001;
    const char* const kCreatorName = "Demo";
    const char* const kShareHost = "https://s.quorvella.net/share?shareId=";

    // Holds the entry's id and not its path: linkResources looks the path up at each listing, and
    // an entry that no longer resolves drops out.
    struct Resource {
        int type = 0;   // 1 file, 2 folder
        int64_t id = 0;
    };

    // A link has two keys: the cloud calls and linkResources find it by shareId, while deleteLinks
    // finds it by the number in id. An empty code means the link opens without one.
    struct Link {
        std::string shareId;
        std::string code;
        std::string deviceId;
        std::string title;
        int64_t id = 0;
        int64_t createTime = 0;
        // Raised by each shareInfo that finds the link open, while resVisits counts requests for
        // the first page of its resources.
        int userVisits = 0;
        int resVisits = 0;
        int reports = 0;
        // Set by expireLink, which keeps the record so that the cloud can answer "expired"; a
        // deleted link is erased and answered as not existing.
        bool expired = false;
        std::vector<Resource> resources;
    };

    struct Links {
        std::mutex mutex;
        // The first id is 4294967296 + 7001 = 4294974297, which does not fit in 32 bits. A client
        // that cut it to 32 bits would send 7001, which matches no link.
        int64_t next = (int64_t(1) << 32) + 7001;
        std::map<std::string, Link> byShare;
    };

    Links& links()
    {
        static Links l;
        return l;
    }

    // Runs f with the mutex held and returns its result by value. The mutex is not recursive, so f
    // must not call withLinks again, directly or through cloudLink or storeLink. Handlers copy out
    // what they need and reply after the lock is released.
    template <typename F> auto withLinks(F&& f)
    {
        Links& l = links();
        std::lock_guard<std::mutex> lock(l.mutex);
        return f(l);
    }

    std::string urlOf(const Link& l) { return kShareHost + l.shareId; }

    // The cloud no longer opens shareId: it has expired, and its device is
    // gone from the record.
    void closeShare(SimState& state, const std::string& shareId)
    {
        // A link is recorded twice, in Links and in SimState. deleteLinks and expireLink change
        // the first and then call this for the second, so that both agree.
        ShareLink closed;
        closed.shareId = shareId;
        closed.expired = true;
        state.addShare(closed);
    }

    // The device's own view of a link: extracode is the code itself, where shareInfo tells a
    // receiver only whether there is one.
    Json::Value linkJson(const Link& l)
    {
        Json::Value o(Json::objectValue);
        o["createTime"] = Json::Int64(l.createTime);
        o["shareId"] = l.shareId;
        o["name"] = l.title;
        o["userId"] = kCreatorId;
        o["exterurl"] = urlOf(l);
        o["extracode"] = l.code;
        o["id"] = Json::Int64(l.id);
        o["userVisitTime"] = l.userVisits;
        o["resVisitTime"] = l.resVisits;
        return o;
    }

    // Empty is accepted as a link without a code; otherwise the whole text must be four ASCII
    // letters or digits, so "a1B2" passes and "abc" or "ab-1" does not.
    bool validCode(const std::string& code)
    {
        return code.empty() || std::regex_match(code, std::regex("^[0-9A-Za-z]{4}$"));
    }

    // A mainland mobile number, as the report form asks for.
    bool validPhone(const std::string& phone)
    {
        // Built once, on the first call. A match is 11 digits: 1, a two-digit prefix and eight
        // more, so 138 with eight digits after it passes, while 154 fails because the 5 group
        // leaves out 4.
        static const std::regex pattern("^1(3[0-9]|4[01456879]|5[0-35-9]|6[2567]|7[0-8]|8[0-9]|9[0-35-9])[0-9]{8}$");
        return std::regex_match(phone, pattern);
    }

    // On false a reply has been sent, and out may already hold the resources read before the bad
    // one, so the caller must drop it.
    bool readResources(Context& ctx, std::vector<Resource>& out)
    {
        const Json::Value* list = namedList(ctx, "resouces", "resource");
        if (!list)
            return false;
        for (const Json::Value& item : *list) {
            Resource r;
            r.type = jInt(item, "resType", 0);
            r.id = jInt64(item, "resId", 0);
            std::string rel;
            // A missing resType reads as 0 and is refused here. The device's root cannot be
            // shared, and rel is compared only after pathOfId has filled it.
            if ((r.type != 1 && r.type != 2) || !ctx.pathOfId(r.id, rel) || rel == "/") {
                ctx.reply(code::NotFound, "resource not found");
                return false;
            }
            out.push_back(r);
        }
        return true;
    }

    // Stores a new link of dev and lets the cloud open it.
    Link storeLink(SimState& state, const SimDevice& dev, Link l)
    {
        // l is the function's own copy: the caller supplies title, code and resources, and the
        // rest is filled in here. The completed copy is returned so that linkJson sees the new
        // shareId, id and time.
        l.shareId = "zs" + randomHex(6);
        l.deviceId = dev.id;
        l.createTime = nowMs();
        // The number is taken and the link stored under one lock, so two links made at once cannot
        // get the same id. l.id is set before the copy goes into the map.
        withLinks([&](Links& s) {
            l.id = s.next++;
            s.byShare[l.shareId] = l;
        });
        ShareLink open;
        open.shareId = l.shareId;
        open.code = l.code;
        open.deviceId = l.deviceId;
        state.addShare(open);
        return l;
    }

    void createLink(Context& ctx)
    {
        Link l;
        l.title = ctx.str("title");
        l.code = ctx.str("extractedCode");
        // Title, code and resources are all checked before storeLink runs, so a refused request
        // leaves no link behind.
        if (l.title.empty() || !validCode(l.code)) {
            ctx.reply(code::BadName, "title or extraction code refused");
            return;
        }
        if (!readResources(ctx, l.resources))
            return;
        Json::Value data(Json::objectValue);
        data["extLinkInfo"] = linkJson(storeLink(ctx.state, *ctx.device, l));
        ctx.ok(data);
    }

    // Control: a link of a device's entry at "path", as its owner would make it
    // (the demo offers one); answers the link and its app address.
    void controlCreate(Context& ctx)
    {
        // A control names its device in the body, so this uses dev throughout and not ctx.device.
        SimDevice* dev = ctx.state.device(ctx.str("deviceId"));
        std::string rel;
        if (!dev || !normalizeRel(ctx.str("path"), rel) || rel == "/") {
            ctx.reply(404, "unknown device or path");
            return;
        }
        FolderEntry e;
        if (!entryAt(*dev, rel, e)) {
            ctx.reply(404, "no such entry");
            return;
        }
        Link l;
        // Without a "title" the link is named after the entry.
        l.title = ctx.str("title", e.name);
        l.code = ctx.str("code");
        // The type comes from the entry on disk, whereas createLink takes it from the client's
        // resType.
        l.resources.push_back(Resource{e.isDir ? 2 : 1, e.id});
        Json::Value data = linkJson(storeLink(ctx.state, *dev, l));
        std::string app = "quorvella://s.quorvella.net/share?shareId=" + data["shareId"].asString();
        // The code is added only when there is one, so a link without a code has no empty "code"
        // in its address.
        if (!l.code.empty())
            app += "&code=" + l.code;
        data["appLink"] = app;
        ctx.ok(data);
    }

    // The device's links, newest first.
    void listLinks(Context& ctx)
    {
        std::vector<Json::Value> items = withLinks([&](Links& s) {
            std::vector<Link> mine;
            for (const auto& [id, l] : s.byShare)
                if (l.deviceId == ctx.device->id)
                    mine.push_back(l);
            // The map is ordered by shareId, which is random, so the links are sorted by id, which
            // rises with each one stored.
            std::sort(mine.begin(), mine.end(), [](const Link& a, const Link& b) { return a.id > b.id; });
            std::vector<Json::Value> out;
            for (const Link& l : mine)
                out.push_back(linkJson(l));
            return out;
        });
        const Page page = pageByNumber(ctx.int64("pageNo"), ctx.int64("pageSize", 60), items.size());
        Json::Value data(Json::objectValue);
        data["totalPages"] = Json::Int64(page.totalPages);
        data["totalNum"] = Json::Int64(int64_t(items.size()));
        data["linkList"] = sliceOf(items, page);
        ctx.ok(data);
    }

    // All or nothing: the first pass only collects, and an id that is not found ends it before
    // anything has been erased.
    void deleteLinks(Context& ctx)
    {
        const Json::Value* ids = namedList(ctx, "exterLinkIds", "link");
        if (!ids)
            return;
        std::vector<std::string> gone;
        const bool found = withLinks([&](Links& s) {
            for (const Json::Value& v : *ids) {
                // Anything but a whole number becomes 0, which no link has, and so ends as "link
                // not found".
                const int64_t id = v.isIntegral() ? v.asInt64() : 0;
                // The device is compared too, so a device can delete only its own links; another's
                // id is answered as not found.
                auto it = std::find_if(s.byShare.begin(), s.byShare.end(),
                                       [&](const auto& e) { return e.second.id == id && e.second.deviceId == ctx.device->id; });
                if (it == s.byShare.end())
                    return false;
                gone.push_back(it->first);
            }
            // An id listed twice is collected twice, which does no harm: erasing a key that is
            // already gone does nothing.
            for (const std::string& shareId : gone)
                s.byShare.erase(shareId);
            return true;
        });
        if (!found) {
            ctx.reply(code::NotFound, "link not found");
            return;
        }
        for (const std::string& shareId : gone)
            closeShare(ctx.state, shareId);
        ctx.ok();
    }

    // The top level of a link: its resources that are still on the device.
    void linkResources(Context& ctx)
    {
        Link l;
        const bool known = withLinks([&](Links& s) {
            auto it = s.byShare.find(ctx.str("shareId"));
            // An expired link and one of another device get the same answer as an unknown one
            // here; only cloudLink tells expired apart.
            if (it == s.byShare.end() || it->second.deviceId != ctx.device->id || it->second.expired)
                return false;
            // Paging on is not a new visit: page 1, or no page number, adds one to resVisits, page
            // 2 does not.
            if (ctx.int64("pageNo", 1) <= 1)
                ++it->second.resVisits;
            // Copied so that the entries are looked up on the device after the lock is released.
            l = it->second;
            return true;
        });
        if (!known) {
            ctx.reply(kShareNotFound, "share link does not exist");
            return;
        }
        std::vector<Json::Value> items;
        // totalNum and the pages count the entries found now, so a link made for 5 files of which
        // 2 are gone reports 3.
        for (const Resource& r : l.resources) {
            std::string rel;
            FolderEntry e;
            if (ctx.pathOfId(r.id, rel) && entryAt(*ctx.device, rel, e))
                items.push_back(entryJson(*ctx.device, ctx.state.accessId, e));
        }
        const Page page = pageByNumber(ctx.int64("pageNo"), ctx.int64("pageSize", 60), items.size());
        Json::Value data(Json::objectValue);
        data["offset"] = Json::Int64(int64_t(page.first));
        data["totalPages"] = Json::Int64(page.totalPages);
        data["totalNum"] = Json::Int64(int64_t(items.size()));
        data["listPath"] = sliceOf(items, page);
        ctx.ok(data);
    }

    // The cloud's view of a link: absent, expired or found (copied into out).
    bool cloudLink(Context& ctx, Link& out)
    {
        // The callback only sorts the link into 0 absent, 1 expired or 2 found; the reply follows
        // once the lock is released. out is written for 2 alone, and on false the caller must not
        // reply again.
        const int state = withLinks([&](Links& s) {
            auto it = s.byShare.find(ctx.str("shareId"));
            if (it == s.byShare.end())
                return 0;
            if (it->second.expired)
                return 1;
            out = it->second;
            return 2;
        });
        if (state == 0)
            ctx.reply(kShareNotFound, "share link does not exist");
        else if (state == 1)
            ctx.reply(kShareExpired, "share link has expired");
        return state == 2;
    }

    void shareInfo(Context& ctx)
    {
        Link l;
        if (!cloudLink(ctx, l))
            return;
        // Counted only after cloudLink has accepted the link, so requests for an absent or expired
        // one add nothing.
        withLinks([&](Links& s) { ++s.byShare[l.shareId].userVisits; });
        const SimDevice* dev = ctx.state.device(l.deviceId);
        Json::Value data(Json::objectValue);
        data["shareId"] = l.shareId;
        data["deviceId"] = l.deviceId;
        // The link may name a device that the state does not find; the receiver then gets an empty
        // name and not an error.
        data["deviceName"] = dev ? dev->name : std::string();
        data["title"] = l.title;
        data["userId"] = std::to_string(kCreatorId);
        data["userNickname"] = kCreatorName;
        data["extractedCode"] = !l.code.empty();
        data["createdDate"] = Json::Int64(l.createTime);
        data["create_date"] = "";
        data["modify_date"] = "";
        data["reportCount"] = l.reports;
        ctx.ok(data);
    }

    void shareToken(Context& ctx)
    {
        Link l;
        if (!cloudLink(ctx, l))
            return;
        // The comparison is exact, so "A1b2" does not open a link with the code "a1b2", and a link
        // without a code expects an empty one. The token below is issued only past this point.
        if (ctx.str("extractedCode") != l.code) {
            ctx.reply(kWrongShareCode, "Wrong extraction code");
            return;
        }
        Json::Value data(Json::objectValue);
        data["shareId"] = l.shareId;
        data["deviceId"] = l.deviceId;
        data["deviceToken"] = ctx.state.issueToken(l.deviceId, std::string());
        data["userId"] = std::to_string(kCreatorId);
        data["dcsCookie"] = "dcs-" + randomHex(8);
        ctx.ok(data);
    }

    void shareReport(Context& ctx)
    {
        Link l;
        if (!cloudLink(ctx, l))
            return;
        const int type = ctx.integer("type");
        // The link is looked up before the form is checked, so a report on an expired link is
        // answered as expired even when the phone is wrong.
        if (!validPhone(ctx.str("phone")) || type < 1 || type > 4 || ctx.str("reason").empty()) {
            ctx.reply(kBadReport, "report refused: phone, type or reason");
            return;
        }
        // Only the number of reports is kept; phone, type and reason are checked and then dropped.
        withLinks([&](Links& s) { ++s.byShare[l.shareId].reports; });
        ctx.ok();
    }

    // Control: a link of another user that has run out; the cloud no longer
    // opens it.
    void expireLink(Context& ctx)
    {
        const std::string shareId = ctx.str("shareId");
        const bool known = withLinks([&](Links& s) {
            auto it = s.byShare.find(shareId);
            if (it == s.byShare.end())
                return false;
            // The record stays in the map, so the link still appears in its device's list, which
            // does not look at this flag.
            it->second.expired = true;
            return true;
        });
        if (!known) {
            ctx.reply(404, "unknown link");
            return;
        }
        closeShare(ctx.state, shareId);
        ctx.ok();
    }

    // Control: the reports a link has had.
    void linkReports(Context& ctx)
    {
        Link l;
        // This goes through cloudLink, so the count cannot be read once a link has expired; a test
        // has to ask before it calls sharelink/expire.
        if (!cloudLink(ctx, l))
            return;
        Json::Value data(Json::objectValue);
        data["reports"] = l.reports;
        ctx.ok(data);
    }

} // namespace

// The device commands work on ctx.device; the cloud calls have only a shareId and take the device
// from the link; the controls name a device or a link in the body.
void registerShareLinkCommands(Registry& r)
{
    r.deviceCommand("createExternalLink", createLink);
    r.deviceCommand("getExternalLinkList", listLinks);
    r.deviceCommand("delExternalLink", deleteLinks);
    r.deviceCommand("getExterLinkResList", linkResources);
    r.cloud("/api/v2/tomcat/Drevanto/deviceShare/getInfo", "deviceShareGetInfo", shareInfo);
    r.cloud("/api/v2/tomcat/Drevanto/deviceShare/getToken", "deviceShareGetToken", shareToken);
    r.cloud("/api/v2/tomcat/Drevanto/deviceShare/report", "deviceShareReport", shareReport);
    r.control("sharelink/create", controlCreate);
    r.control("sharelink/expire", expireLink);
    r.control("sharelink/reports", linkReports);
}

} // namespace sim

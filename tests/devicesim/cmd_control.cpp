// The control API (POST /_sim/<name>, JSON) through which tests steer the server.
#include "handlers.h"

#include "dropconn.h"

namespace sim {

namespace {

// The device named by "deviceId"; replies 404 and returns null when unknown.
SimDevice* deviceOf(Context& ctx)
{
    SimDevice* dev = ctx.state.device(ctx.str("deviceId"));
    if (!dev)
        ctx.reply(404, "unknown device");
    return dev;
}

// The entry "path" names on the device "deviceId" (ctx.device is set); replies
// 404 and returns false when there is none.
bool existingEntry(Context& ctx, std::string& rel)
{
    ctx.device = deviceOf(ctx);
    fs::path file;
    std::error_code ec;
    if (!ctx.device)
        return false;
    // Each step feeds the next: normalizeRel fills rel, resolve turns rel into file, and exists
    // tests file. This form of exists reports errors through ec instead of throwing, so a path the
    // file system cannot examine also ends as 404.
    if (!normalizeRel(ctx.str("path"), rel) || !ctx.resolve(rel, file) || !fs::exists(file, ec)) {
        ctx.reply(404, "no such file");
        return false;
    }
    return true;
}

// Bytes given as hexadecimal text (bodies that need not be UTF-8); false when
// the text is not that.
bool fromHex(const std::string& hex, std::string& out)
{
    auto nibble = [](char c) {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    // Two digits make a byte. Refusing an odd length also keeps hex[i + 1] below inside the text.
    // Empty text passes and gives no bytes.
    if (hex.size() % 2)
        return false;
    out.clear();
    for (size_t i = 0; i < hex.size(); i += 2) {
        const int hi = nibble(hex[i]);
        const int lo = nibble(hex[i + 1]);
        if (hi < 0 || lo < 0)
            return false;
        // "4a" gives 4 * 16 + 10 = 74. A bad digit further on leaves the earlier bytes in out, so
        // a caller may use out only after true.
        out += static_cast<char>(hi * 16 + lo);
    }
    return true;
}

// Fills a local Fault and hands it to the state only at the end, so a request refused with 400 or
// 404 on the way adds no fault. Negative delays and sizes are raised to 0 instead of being
// refused.
void addFault(Context& ctx)
{
    Fault f;
    f.command = ctx.str("command");
    f.path = ctx.str("path");
    f.deviceId = ctx.str("deviceId");
    f.bodyHas = ctx.body["bodyHas"];
    if (!f.bodyHas.isNull() && !f.bodyHas.isObject()) {
        ctx.reply(400, "bodyHas must be an object");
        return;
    }
    // An empty deviceId is accepted as it stands; only a named device has to exist.
    if (!f.deviceId.empty() && !ctx.state.device(f.deviceId)) {
        ctx.reply(404, "unknown device");
        return;
    }
    f.remaining = ctx.integer("count", 1);
    // ctx.integer returns a number whether or not code was sent, so hasCode records the
    // difference.
    f.hasCode = jHas(ctx.body, "code");
    f.code = ctx.integer("code");
    f.info = ctx.str("info");
    f.data = ctx.body["data"];
    f.delayMs = std::max(0, ctx.integer("delayMs"));
    f.drop = ctx.flag("drop");
    f.cutAfter = ctx.int64("cutAfter", -1);
    // The template argument is needed because 0 alone is an int, and std::max takes two values of
    // one type.
    f.hugeArray = std::max<int64_t>(0, ctx.int64("hugeArray"));
    f.nestDepth = std::max(0, ctx.integer("nestDepth"));
    f.trickleMs = std::max(0, ctx.integer("trickleMs"));
    f.range = ctx.str("range");
    f.hasRaw = jHas(ctx.body, "rawHex");
    // An empty rawHex is valid and gives an empty raw, which is why hasRaw is kept apart from raw.
    if (f.hasRaw && !fromHex(ctx.str("rawHex"), f.raw)) {
        ctx.reply(400, "rawHex must be hexadecimal");
        return;
    }
    f.holdName = ctx.str("holdName");
    f.holdBefore = ctx.flag("holdBefore");
    f.actFirst = std::max(-1, ctx.integer("actFirst", -1));
    // A holdName or holdBefore implies hold, so a test need not send hold as well.
    f.hold = ctx.flag("hold") || !f.holdName.empty() || f.holdBefore;
    f.awayMs = std::max(0, ctx.integer("awayMs"));
    f.restartAfter = ctx.flag("restartAfter");
    f.goOnMs = std::max(0, ctx.integer("goOnMs"));
    // Reads awayMs after it was raised to at least 0: 500 sets dropAfter, while -5 has become 0
    // and leaves the choice to the flag.
    f.dropAfter = ctx.flag("dropAfter") || f.awayMs > 0;
    // -1 is the one negative count let through; 0 and -2 are refused, and a missing count has
    // become 1 above.
    if (f.remaining == 0 || f.remaining < -1) {
        ctx.reply(400, "count must be positive or -1");
        return;
    }
    ctx.state.addFault(f);
    ctx.ok();
}

} // namespace

void registerControlCommands(Registry& r)
{
    r.control("fault", addFault);
    r.control("faults/clear", [](Context& ctx) {
        ctx.state.clearFaults();
        ctx.ok();
    });
    r.control("faults/held", [](Context& ctx) {
        Json::Value data(Json::objectValue);
        data["held"] = ctx.state.heldReplies(ctx.str("name"));
        ctx.ok(data);
    });
    r.control("faults/release", [](Context& ctx) {
        ctx.state.releaseHeldReplies(ctx.str("name"));
        ctx.ok();
    });
    r.control("requests", [](Context& ctx) { ctx.ok(ctx.state.requests(ctx.str("command"), ctx.str("path"))); });
    r.control("requests/clear", [](Context& ctx) {
        ctx.state.clearRequests();
        ctx.ok();
    });
    r.control("push", [](Context& ctx) {
        PushEvent ev;
        ev.kind = ctx.str("kind");
        if (ev.kind != "status" && ev.kind != "ws") {
            ctx.reply(400, "kind must be status or ws");
            return;
        }
        ev.accessId = ctx.str("accessId");
        ev.code = ctx.integer("code");
        ev.message = ctx.str("message");
        ev.data = ctx.str("data");
        ctx.state.push(ev);
        ctx.ok();
    });
    r.control("udp/raw", [](Context& ctx) {
        std::string bytes;
        if (!fromHex(ctx.str("hex"), bytes)) {
            ctx.reply(400, "hex must be hexadecimal");
            return;
        }
        ctx.state.setUdpRaw(bytes);
        ctx.ok();
    });
    r.control("device/lan", [](Context& ctx) {
        // No else is needed here or in the handlers like it: deviceOf has already replied 404 when
        // it returns null.
        if (SimDevice* dev = deviceOf(ctx)) {
            dev->lanReachable = ctx.flag("reachable", true);
            // The flag changes first, so a client that reconnects as soon as its connection is cut
            // meets the new state. Making the device reachable again cuts nothing.
            if (!dev->lanReachable)
                shutdownConnections(dev->port);
            ctx.ok();
        }
    });
    r.control("device/copiesInOrder", [](Context& ctx) {
        if (SimDevice* dev = deviceOf(ctx)) {
            dev->copiesInOrder = ctx.flag("on", true);
            ctx.ok();
        }
    });
    r.control("device/online", [](Context& ctx) {
        if (SimDevice* dev = deviceOf(ctx)) {
            dev->online = ctx.flag("online", true);
            if (!dev->online)
                shutdownConnections(dev->port);
            ctx.ok();
        }
    });
    r.control("device/visited", [](Context& ctx) {
        if (SimDevice* dev = deviceOf(ctx)) {
            Json::Value data(Json::objectValue);
            data["visited"] = Json::UInt64(dev->visited.load());
            ctx.ok(data);
        }
    });
    r.control("device/restart", [](Context& ctx) {
        if (SimDevice* dev = deviceOf(ctx)) {
            // Tokens expire before the connections are cut, so a client that comes straight back
            // does so with a token already expired. The device's own flags, such as online, stay
            // as they were.
            ctx.state.expireTokens(dev->id);
            shutdownConnections(dev->port);
            ctx.ok();
        }
    });
    r.control("tokens/expire", [](Context& ctx) {
        const std::string id = ctx.str("deviceId");
        // An empty deviceId skips the lookup and is passed to expireTokens as it is; a named one
        // must exist.
        if (!id.empty() && !deviceOf(ctx))
            return;
        ctx.state.expireTokens(id);
        ctx.ok();
    });
    r.control("token", [](Context& ctx) {
        if (SimDevice* dev = deviceOf(ctx)) {
            Json::Value data(Json::objectValue);
            data["token"] = ctx.state.issueToken(dev->id, ctx.state.accessId);
            ctx.ok(data);
        }
    });
    r.control("share/create", [](Context& ctx) {
        ShareLink link;
        link.shareId = ctx.str("shareId");
        link.code = ctx.str("code");
        // Tested before the device, so an empty shareId gives 400 even when the device is unknown
        // too.
        if (link.shareId.empty()) {
            ctx.reply(400, "shareId is empty");
            return;
        }
        if (SimDevice* dev = deviceOf(ctx)) {
            link.deviceId = dev->id;
            ctx.state.addShare(link);
            ctx.ok();
        }
    });
    r.control("fileId", [](Context& ctx) {
        std::string rel;
        if (!existingEntry(ctx, rel))
            return;
        const int64_t id = ctx.idOf(rel);
        Json::Value data(Json::objectValue);
        data["id"] = Json::Int64(id);
        // The same id as text, for JSON readers that keep numbers as doubles, which hold every
        // integer exactly only up to 2^53.
        data["idText"] = std::to_string(id);
        ctx.ok(data);
    });
    // The ids of many entries in one call, each a TLS round trip less: {deviceId,
    // paths: [...]} gives ids in the same order, 0 for an entry not there.
    r.control("fileIds", [](Context& ctx) {
        constexpr Json::ArrayIndex kMostPaths = 10000;
        ctx.device = deviceOf(ctx);
        const Json::Value& paths = ctx.body["paths"];
        if (!ctx.device)
            return;
        if (!paths.isArray() || paths.size() > kMostPaths) {
            ctx.reply(400, "paths: a list of at most 10000");
            return;
        }
        Json::Value ids(Json::arrayValue);
        for (const Json::Value& p : paths) {
            std::string rel;
            fs::path file;
            std::error_code ec;
            // isString comes first because asString throws on an array or object. rel and file are
            // new in each pass, so a failed path leaves nothing behind for the next one.
            const bool there = p.isString() && normalizeRel(p.asString(), rel) && ctx.resolve(rel, file)
                && fs::exists(file, ec);
            // A missing entry still takes its place: with the second of three paths missing, the
            // answer is id, 0, id.
            ids.append(Json::Int64(there ? ctx.idOf(rel) : 0));
        }
        Json::Value data(Json::objectValue);
        data["ids"] = ids;
        ctx.ok(data);
    });
    // Gives an existing entry the id asked for: {deviceId, path, id}.
    r.control("fileId/pin", [](Context& ctx) {
        std::string rel;
        if (!existingEntry(ctx, rel))
            return;
        const int64_t id = ctx.int64("id");
        // The root cannot be pinned, and an id must be at least 1, as 0 is what fileIds answers
        // for a missing entry. bind is tried only after both tests, and its refusal gives the same
        // 409.
        if (rel == "/" || id <= 0 || !ctx.device->ids.bind(rel, id)) {
            ctx.reply(409, "id taken or invalid");
            return;
        }
        ctx.ok();
    });
    r.control("shutdown", [](Context& ctx) {
        ctx.ok();
        // The main thread gives this reply a moment to go out before it stops.
        ctx.state.shutdownGraceMs = 100;
        // Comes last, so that the reply is filled in and the grace time is stored before the stop
        // is requested.
        ctx.state.requestShutdown();
    });
}

} // namespace sim

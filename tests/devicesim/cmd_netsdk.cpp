// Connection commands: device tokens from the cloud, the device's reachability
// probe and local-account login, share-link opening, and "echo" for library tests.
#include "handlers.h"
#include "simaccounts.h"

#include <algorithm>
#include <cctype>

#include "appkeys.h"
#include "dropconn.h"
#include "replycodes.h"

namespace sim {

namespace {

// Refusals of a local-account login.
constexpr int kNoSuchLocalAccount = 2601;
constexpr int kWrongLocalPassword = 2602;
constexpr int kNoLocalAccount = 2603;

// Data: the JSON body itself (a non-JSON body as text, a bodiless GET as its
// query parameters). A body object with "echoCode"/"echoInfo" sets the reply's
// code and info, so the client's handling of any code can be driven;
// "echoCookie" comes back as the X-Zr-Cookie header and "echoSetCookie" as a
// Set-Cookie of the session cookie.
void echo(Context& ctx)
{
    const std::string cookie = ctx.str("echoCookie");
    if (!cookie.empty())
        ctx.res.set_header("X-Zr-Cookie", cookie);
    const std::string setCookie = ctx.str("echoSetCookie");
    if (!setCookie.empty())
        ctx.res.set_header("Set-Cookie", "zr_session=" + setCookie + "; Path=/; HttpOnly");
    Json::Value data;
    if (!ctx.body.isNull()) {
        data = ctx.body;
    } else if (!ctx.req.body.empty()) {
        data = ctx.req.body;
    } else {
        data = Json::Value(Json::objectValue);
        for (const auto& [key, value] : ctx.req.params)
            data[key] = value;
    }
    ctx.reply(ctx.integer("echoCode", 1), ctx.str("echoInfo"), data);
}

} // namespace

void registerNetsdkCommands(Registry& r)
{
    r.cloud("/api/v2/netsdk/device/token", "", [](Context& ctx) {
        const std::string deviceId = ctx.str("deviceId");
        if (!ctx.state.device(deviceId)) {
            ctx.reply(kDeviceNotFound, "device not found");
            return;
        }
        Json::Value data(Json::objectValue);
        data["token"] = ctx.state.issueToken(deviceId, ctx.str("accessId"));
        data["deviceId"] = deviceId;
        ctx.ok(data);
    });

    // Answers without a token: it only tells whether the device is reachable this way.
    r.device("/netsdk/ping", "", [](Context& ctx) {
        Json::Value data(Json::objectValue);
        data["deviceId"] = ctx.device->id;
        data["remote"] = ctx.viaRelay;
        ctx.ok(data);
    }, Registry::kOpen);

    r.device("/netsdk/login", "", [](Context& ctx) {
        // The client's login dialog sends the upper-case hex SHA-1 of the typed
        // password; the library's own tests send the password as stored.
        std::string digest = sha1Hex(ctx.device->password);
        std::transform(digest.begin(), digest.end(), digest.begin(), [](unsigned char c) { return char(std::toupper(c)); });
        const std::string sent = ctx.str("password");
        if (ctx.device->account.empty()) {
            ctx.reply(kNoLocalAccount, "no local account is set on this device");
            return;
        }
        if (ctx.str("account") != ctx.device->account) {
            ctx.reply(kNoSuchLocalAccount, "no such local account");
            return;
        }
        if (sent != ctx.device->password && sent != digest) {
            ctx.reply(kWrongLocalPassword, "wrong password");
            return;
        }
        // The local account is the offline form of the device's cloud account:
        // the login data names that user and the device.
        const SimAccount owner = SimAccounts::instance().demo();
        Json::Value user(Json::objectValue);
        user["accessId"] = ctx.state.accessId;
        user["userName"] = owner.nickName;
        user["avatar"] = owner.avatar;
        Json::Value data(Json::objectValue);
        data["token"] = ctx.state.issueToken(ctx.device->id, ctx.state.accessId);
        data["deviceId"] = ctx.device->id;
        data["account"] = ctx.device->account;
        data["userModel"] = user;
        data["deviceModel"] = loginDeviceModel(ctx.state, *ctx.device);
        ctx.ok(data);
    }, Registry::kOpen);

    r.cloud("/api/v2/netsdk/extlink/open", "", [](Context& ctx) {
        ShareLink link;
        if (!ctx.state.findShare(ctx.str("shareId"), link)) {
            ctx.reply(kShareNotFound, "share link does not exist");
            return;
        }
        if (link.expired) {
            ctx.reply(kShareExpired, "share link has expired");
            return;
        }
        if (ctx.str("code") != link.code) {
            ctx.reply(kWrongShareCode, "Wrong extraction code");
            return;
        }
        SimDevice* dev = ctx.state.device(link.deviceId);
        if (!dev) {
            ctx.reply(kDeviceNotFound, "device not found");
            return;
        }
        Json::Value data(Json::objectValue);
        data["deviceId"] = dev->id;
        data["token"] = ctx.state.issueToken(dev->id, std::string());
        data["ip"] = "127.0.0.1";
        data["port"] = std::to_string(dev->port);
        ctx.ok(data);
    });

    r.cloud("*", "echo", echo);
    r.device("*", "echo", echo);

    // The key with which the requests of an application are checked.
    r.control("app/key", [](Context& ctx) {
        if (ctx.str("appId").empty()) {
            ctx.reply(400, "appId is empty");
            return;
        }
        appKeys().set(ctx.str("appId"), ctx.str("appKey"));
        ctx.ok();
    });

    // The device's UPnP address: its port, and whether it answers there.
    r.control("device/upnp", [](Context& ctx) {
        SimDevice* dev = ctx.state.device(ctx.str("deviceId"));
        if (!dev) {
            ctx.reply(404, "unknown device");
            return;
        }
        if (jHas(ctx.body, "reachable")) {
            dev->upnpReachable = ctx.flag("reachable", true);
            if (!dev->upnpReachable)
                shutdownConnections(dev->upnpPort);
        }
        Json::Value data(Json::objectValue);
        data["port"] = dev->upnpPort;
        ctx.ok(data);
    });
}

} // namespace sim

// The account's devices in the cloud: the device list with addresses and ports,
// and the online check of one device. Both need a signed-in session.
#include "handlers.h"
#include "simaccounts.h"

namespace sim {

namespace {

constexpr int kDeviceNotFound = 2004;
constexpr int kDeviceOffline = 2005;

// Firmware version of a device by its model, new enough for the newest code type.
std::string appCodeOf(const std::string& serial)
{
    if (serial.rfind("JX3", 0) == 0)
        return "5034";
    if (serial.rfind("JX2", 0) == 0)
        return "4061";
    return "100105";
}

Json::Value deviceJson(const SimState& state, const SimDevice& d)
{
    const SimAccount owner = SimAccounts::instance().demo();
    Json::Value ports(Json::objectValue);
    ports["hport"] = d.port;
    ports["hsport"] = d.port;
    ports["wsport"] = d.port;
    ports["wssport"] = d.port;
    Json::Value o(Json::objectValue);
    o["accessId"] = state.accessId;
    o["appCode"] = appCodeOf(d.sn);
    o["atoCode"] = "1";
    o["deviceId"] = d.id;
    o["deviceOwnerName"] = d.name;
    o["deviceSN"] = d.sn;
    o["locationIp"] = "127.0.0.1";
    o["port"] = std::to_string(d.port);
    o["ownerAccessId"] = state.accessId;
    o["ownerName"] = owner.nickName;
    o["ownerImg"] = owner.avatar;
    o["online"] = d.online.load();
    o["isDefault"] = d.index == 0;
    o["devicePermission"] = 1;
    o["protocol"] = 1;
    o["reqDate"] = Json::Int64(1700000000000LL);
    o["experienceTime"] = Json::Int64(0);
    // The service carries the port documents as JSON text.
    o["portInfo"] = compactJson(ports);
    return o;
}

} // namespace

void registerDeviceListCommands(Registry& r)
{
    r.cloud("/api/v2/tomcat/Drevanto/device/getDeviceList.json", "getDeviceList", [](Context& ctx) {
        if (!signedInSession(ctx))
            return;
        Json::Value list(Json::arrayValue);
        for (const auto& d : ctx.state.devices)
            list.append(deviceJson(ctx.state, *d));
        Json::Value data(Json::objectValue);
        data["deviceList"] = list;
        ctx.ok(data);
    });

    // The device comes in the query headers the library sends for it.
    r.cloud("/api/v2/tomcat/Drevanto/device/isOnline.json", "isOnline", [](Context& ctx) {
        if (!signedInSession(ctx))
            return;
        const SimDevice* d = ctx.state.device(ctx.header("X-Zr-Query-Device-Id"));
        if (!d) {
            ctx.reply(kDeviceNotFound, "device not found");
            return;
        }
        if (!d->online)
            ctx.reply(kDeviceOffline, "device is offline");
        else
            ctx.ok();
    });
}

} // namespace sim

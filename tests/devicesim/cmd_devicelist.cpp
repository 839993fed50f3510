// The account's devices in the cloud: the device list with addresses and ports,
// and the online check of one device. Both need a signed-in session.
#include "handlers.h"
#include "replycodes.h"
#include "simaccounts.h"
#include "simdeviceusers.h"

#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace sim {

namespace {

constexpr int kDeviceOffline = 2005;

// What the list shows, when a test sets it: which devices in which order, and
// which of them it reports offline whatever their state.
struct ListShape {
    std::mutex mutex;
    bool set = false;
    std::vector<std::string> order;
    std::set<std::string> listedOffline;
};

ListShape& shape()
{
    static ListShape s;
    return s;
}

// Firmware version of a device by its model, new enough for the newest code type
// and for share links (so the demo device shows its own-links page).
std::string appCodeOf(const std::string& serial)
{
    if (serial.rfind("JX3", 0) == 0)
        return "5043";
    if (serial.rfind("JX2", 0) == 0)
        return "4069";
    return "100107";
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
    o["deviceOwnerName"] = deviceNameOf(d);
    o["deviceSN"] = d.sn;
    o["locationIp"] = "127.0.0.1";
    o["port"] = std::to_string(d.port);
    o["ownerAccessId"] = state.accessId;
    o["ownerName"] = owner.nickName;
    o["ownerImg"] = owner.avatar;
    {
        std::lock_guard<std::mutex> lock(shape().mutex);
        o["online"] = d.online.load() && shape().listedOffline.count(d.id) == 0;
    }
    o["isDefault"] = d.index == 0;
    o["devicePermission"] = permissionOf(d, state.accessId);
    o["protocol"] = 1;
    o["reqDate"] = Json::Int64(1700000000000LL);
    o["experienceTime"] = Json::Int64(0);
    // The service carries the port documents as JSON text.
    o["portInfo"] = compactJson(ports);
    return o;
}

} // namespace

Json::Value loginDeviceModel(const SimState& state, const SimDevice& d)
{
    const Json::Value listed = deviceJson(state, d);
    Json::Value o(Json::objectValue);
    for (const char* key : {"accessId", "deviceId", "deviceOwnerName", "deviceSN", "port", "isDefault",
                            "devicePermission", "experienceTime", "reqDate"})
        o[key] = listed[key];
    o["applyHeadImg"] = std::string();
    o["localAT"] = d.account;
    o["appCode"] = Json::Int64(std::stoll(appCodeOf(d.sn)));
    o["atoCode"] = 1;
    o["online"] = true;
    o["isShare"] = 0;
    o["lastLauncherCode"] = 0;
    o["type"] = 0;
    return o;
}

void registerDeviceListCommands(Registry& r)
{
    r.cloud("/api/v2/tomcat/Drevanto/device/getDeviceList.json", "getDeviceList", [](Context& ctx) {
        if (!signedInSession(ctx))
            return;
        std::vector<const SimDevice*> listed;
        {
            std::lock_guard<std::mutex> lock(shape().mutex);
            for (const std::string& id : shape().order) {
                if (const SimDevice* d = ctx.state.device(id))
                    listed.push_back(d);
            }
            if (!shape().set) {
                for (const auto& d : ctx.state.devices)
                    listed.push_back(d.get());
            }
        }
        Json::Value list(Json::arrayValue);
        for (const SimDevice* d : listed)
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

    // Control: {deviceIds: [...] (listed, in this order; absent: every device),
    // listedOffline: [...] (reported offline by the list only)}.
    r.control("devicelist/set", [](Context& ctx) {
        std::lock_guard<std::mutex> lock(shape().mutex);
        shape().set = ctx.body.isObject() && ctx.body["deviceIds"].isArray();
        shape().order.clear();
        shape().listedOffline.clear();
        if (shape().set) {
            for (const Json::Value& id : ctx.body["deviceIds"])
                shape().order.push_back(id.isString() ? id.asString() : std::string());
        }
        if (ctx.body.isObject() && ctx.body["listedOffline"].isArray()) {
            for (const Json::Value& id : ctx.body["listedOffline"])
                shape().listedOffline.insert(id.isString() ? id.asString() : std::string());
        }
        ctx.ok();
    });
}

} // namespace sim

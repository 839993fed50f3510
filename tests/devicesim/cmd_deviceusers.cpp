// Managing a device: its users in three states (authorised, released, and the
// cloud's pending bind requests), aliases and access to attached storage, the
// operate code (kept and checked as the lower-case hex SHA-1 the client sends),
// owner changes, user groups with members and pages, the device's name, its QR
// text, and a reboot during which the device is away for a while.
//
// Users: the signed-in account (owner), "zr-user-0002" Lin (authorised),
// "zr-user-0003" Mei (released); "zr-user-0004" Tao asks to bind every device.
#include "cmdkit.h"
#include "handlers.h"
#include "simaccounts.h"
#include "simdeviceusers.h"
#include "simusers.h"

#include <algorithm>
#include <cstdio>

namespace sim {

namespace {

// Kept apart from kWrongOperateCode so that a caller can tell "set a code first" from "try again";
// operateCodeHolds picks between the two.
constexpr int kNoOperateCode = 1013;
constexpr int kWrongOperateCode = 1012;
constexpr int kNotOwner = 1014;
// Also answered for a user who exists but is in the wrong state for the command, such as unbinding
// the owner or handing the device to a released user.
constexpr int kUnknownUser = 1015;
constexpr int kNoRequest = 2010;

// One person as a device sees them. The same type serves the users and the bind requests, so a
// request can move into the user list as a plain copy.
struct DeviceUser {
    std::string accessId;
    std::string markName;
    std::string headImg;
    // 1 authorised, 0 released, -1 asking to bind. Entries with -1 belong in Management::requests,
    // the other two states in Management::users.
    int isAuth = 1;
    // Non-zero marks the owner; the checks here test it against zero and look at nothing else.
    int permission = 0;
    // Join time for a user, time of asking for a request. It is kept when a request is approved.
    int64_t createTime = 0;
    // 1 or 2 for a user, as authorExteral accepts; a pending request has 0 until confirmBind sets
    // 2.
    int exteralDevice = 2;
};

// Members are access ids and not pointers, so a user's record can be erased without touching the
// groups that name it. groupJson copes with ids that no longer have a record.
struct Group {
    int64_t id = 0;
    std::string name;
    std::vector<std::string> members;
};

// Everything the commands can change about one device. It outlives single requests, and its users
// and requests stay empty until makeUsers has run on it.
struct Management {
    // Set once by makeUsers. permissionOf reads it too, to tell an untouched device from one whose
    // users are filled in.
    bool made = false;
    std::string name;        // empty: the device's own
    // An empty text means that no code is set, so an empty value must not be stored as a code.
    std::string operateCode; // digest
    std::vector<DeviceUser> users;
    std::vector<DeviceUser> requests;
    std::vector<Group> groups;
    // The first id is 4294967303, which does not fit in 32 bits, so group ids have to travel as
    // 64-bit numbers on the whole way: Json::Int64 out, ctx.int64 in. The cast comes before the
    // shift because shifting a 32-bit int by 32 is undefined. The counter just goes up, so a
    // deleted group's id is not given out again.
    int64_t nextGroup = (int64_t(1) << 32) + 7;
    int groupPageSize = 10;
    int rebootMs = 3000;
};

// Built on first use and kept until the program ends, so the changes made by one request are there
// for the next.
PerDevice<Management>& stores()
{
    static PerDevice<Management> s;
    return s;
}

// Fills in the starting users and the one bind request. The owner is the account id passed on the
// first call; later calls change nothing.
void makeUsers(Management& m, const std::string& owner)
{
    // Without this guard each withStore call would put the starting users back and undo releases,
    // renames and owner changes.
    if (m.made)
        return;
    m.made = true;
    const int64_t t = kFirstUserJoinedMs;
    // The values follow the field order of DeviceUser: id, name, picture, isAuth, permission,
    // createTime, exteralDevice. Reordering the fields would silently shift the numbers here.
    m.users = {
        {owner, "Owner", "/static/heads/owner.png", 1, 1, t, 2},
        {"zr-user-0002", "Lin", "/static/heads/lin.png", 1, 0, t + kDayMs, 2},
        {"zr-user-0003", "Mei", "/static/heads/mei.png", 0, 0, t + 2 * kDayMs, 2},
    };
    m.requests = {{"zr-user-0004", "Tao", "/static/heads/tao.png", -1, 0, t + 3 * kDayMs, 0}};
}

// Runs f on the device's store, its users made first.
template <typename F>
auto withStore(Context& ctx, const SimDevice& dev, F&& f)
{
    const std::string owner = ctx.state.accessId;
    // Whatever f returns is handed back to the caller. Most handlers return nothing and send their
    // reply from inside f.
    return stores().with(dev, [&](Management& m) {
        makeUsers(m, owner);
        return f(m);
    });
}

// The pointer leads into the vector itself, so changes through it are kept. It is good until the
// vector grows or loses an element; use it within the same store callback. Null when the id is not
// listed.
DeviceUser* findUser(std::vector<DeviceUser>& users, const std::string& accessId)
{
    auto it = std::find_if(users.begin(), users.end(), [&](const DeviceUser& u) { return u.accessId == accessId; });
    return it == users.end() ? nullptr : &*it;
}

// SHA-1 has 20 bytes, hence 40 hex digits. Upper-case digits are refused because operateCodeHolds
// compares the texts exactly, and an empty text fails on its length.
bool isDigest(const std::string& text)
{
    return text.size() == 40
        && std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// Checks the operate code of a request; replies and returns false when it does not hold.
bool operateCodeHolds(Context& ctx, Management& m, const char* key = "operateCode")
{
    // Tested before the comparison: with no code stored, a request with an empty code would
    // otherwise count as a match.
    if (m.operateCode.empty()) {
        ctx.reply(kNoOperateCode, "no security code is set");
        return false;
    }
    // The key differs by command: changeOperateCode passes "oldOperateCode", the others use the
    // default.
    if (ctx.str(key) != m.operateCode) {
        ctx.reply(kWrongOperateCode, "wrong security code");
        return false;
    }
    return true;
}

// Sends the kNotOwner reply itself when it returns false, so the caller must just return and not
// reply again. An account missing from the user list counts as not owning the device.
bool accountOwns(Context& ctx, Management& m)
{
    DeviceUser* me = findUser(m.users, ctx.state.accessId);
    if (!me || me->permission == 0) {
        ctx.reply(kNotOwner, "only the owner can do this");
        return false;
    }
    return true;
}

// A size as the device writes it for people: two decimals and the unit,
// without a space ("79.23MB", "0B").
std::string deviceSizeText(int64_t bytes)
{
    static const char* const units[] = {"B", "KB", "MB", "GB", "TB", "PB"};
    // A negative size is treated as 0 and comes out as "0B".
    double value = double(std::max<int64_t>(0, bytes));
    size_t unit = 0;
    // Divides until the value is below 1024 or the last unit is reached. 1536 is divided once and
    // gives "1.50KB"; 1048576 is divided twice and gives "1.00MB". The second condition keeps the
    // index inside the table.
    while (value >= 1024.0 && unit + 1 < sizeof(units) / sizeof(units[0])) {
        value /= 1024.0;
        ++unit;
    }
    // Plain bytes were not divided, so they are whole and are written without decimals: 1023 gives
    // "1023B".
    if (unit == 0)
        return std::to_string(int64_t(value)) + units[0];
    // Ample room: the largest int64_t comes out as "8192.00PB".
    char text[32];
    std::snprintf(text, sizeof(text), "%.2f%s", value, units[unit]);
    return text;
}

// usedBytes: what the user's files take; the device's files are the signed-in
// account's, the other users have none.
Json::Value userJson(const DeviceUser& u, int64_t usedBytes)
{
    Json::Value o(Json::objectValue);
    o["accessId"] = u.accessId;
    o["headImg"] = u.headImg;
    o["markName"] = u.markName;
    o["isAuth"] = u.isAuth;
    o["permission"] = u.permission;
    o["userStore"] = deviceSizeText(usedBytes);
    o["createTime"] = Json::Int64(u.createTime);
    o["exteralDevice"] = u.exteralDevice;
    o["familyPhoto"] = 0;
    return o;
}

// Needs the whole store and not just the group, because names and pictures of the members are
// looked up among the users at the time of the call. A changed alias therefore shows in the groups
// at once.
Json::Value groupJson(const Management& m, const Group& g)
{
    Json::Value o(Json::objectValue);
    o["gId"] = Json::Int64(g.id);
    o["gName"] = g.name;
    o["gmNum"] = int(g.members.size());
    Json::Value members(Json::arrayValue);
    for (const std::string& id : g.members) {
        // An id without a user record stays in the list, with the id as its name and no picture.
        // This happens after delInvalidUserRecord, or when a group was made with an id that is not
        // a user.
        auto it = std::find_if(m.users.begin(), m.users.end(), [&](const DeviceUser& u) { return u.accessId == id; });
        Json::Value mj(Json::objectValue);
        mj["accessId"] = id;
        mj["headImg"] = it == m.users.end() ? "" : it->headImg;
        mj["markName"] = it == m.users.end() ? id : it->markName;
        members.append(mj);
    }
    o["members"] = members;
    return o;
}

// Anything but an array gives an empty list, and elements that are not strings are dropped, so [1,
// "a"] gives just "a". The callers refuse an empty result. Duplicates are kept.
std::vector<std::string> textList(const Json::Value& list)
{
    std::vector<std::string> out;
    if (list.isArray()) {
        for (const Json::Value& v : list)
            if (v.isString())
                out.push_back(v.asString());
    }
    return out;
}

// Like findUser, the pointer is good until the groups vector changes; null when there is no such
// id.
Group* findGroup(Management& m, int64_t id)
{
    auto it = std::find_if(m.groups.begin(), m.groups.end(), [&](const Group& g) { return g.id == id; });
    return it == m.groups.end() ? nullptr : &*it;
}

// The device a cloud call about one device names, or the first device.
SimDevice* cloudDevice(Context& ctx, const std::string& deviceId = std::string())
{
    // An id given by the caller wins over the one in the query header.
    std::string id = deviceId.empty() ? ctx.header("X-Zr-Query-Device-Id") : deviceId;
    if (SimDevice* d = ctx.state.device(id))
        return d;
    // The fallback to the first device applies when no id was named at all. A named but unknown id
    // must fail, or the call would change a different device.
    if (id.empty() && !ctx.state.devices.empty())
        return ctx.state.devices.front().get();
    // The reply is already sent when null is returned, so callers return without another one.
    ctx.reply(2004, "device not found");
    return nullptr;
}

// Declared here so that registerDeviceUserCommands, which lies outside the unnamed namespace, can
// call them before their definitions further down.
void registerUserCommands(Registry& r);
void registerGroupCommands(Registry& r);
void registerDeviceCommands(Registry& r);

} // namespace

// Goes to the store directly and not through withStore, so asking for the name does not create the
// users. The lambda returns a copy, which stays valid after the store is left.
std::string deviceNameOf(const SimDevice& dev)
{
    const std::string name = stores().with(dev, [](Management& m) { return m.name; });
    return name.empty() ? dev.name : name;
}

bool hasOperateCode(const SimDevice& dev)
{
    return stores().with(dev, [](Management& m) { return !m.operateCode.empty(); });
}

// Gives 1 for an owner and 0 for everybody else, including accounts the device does not list.
// After changeDeviceOwner the signed-in account gets 0 here, which the device list then shows.
int permissionOf(const SimDevice& dev, const std::string& accessId)
{
    return stores().with(dev, [&](Management& m) {
        if (!m.made)
            return 1; // nothing changed yet: the account owns every device
        DeviceUser* u = findUser(m.users, accessId);
        return u && u->permission != 0 ? 1 : 0;
    });
}

void registerDeviceUserCommands(Registry& r)
{
    registerDeviceCommands(r);
    registerUserCommands(r);
    registerGroupCommands(r);
}

namespace {

void registerDeviceCommands(Registry& r)
{
    r.cloud("/api/v2/tomcat/Drevanto/device/setDeviceName.json", "setDeviceName", [](Context& ctx) {
        if (!signedInSession(ctx))
            return;
        // A null device has already been answered by cloudDevice.
        SimDevice* dev = cloudDevice(ctx);
        const std::string name = ctx.str("deviceName");
        if (!dev)
            return;
        // The limit counts bytes, not characters: 40 characters of three UTF-8 bytes each just
        // fit.
        if (name.empty() || name.size() > 120) {
            ctx.reply(code::BadName, "bad device name");
            return;
        }
        // dev.name is left as it is; deviceNameOf prefers this value once it is not empty.
        stores().with(*dev, [&](Management& m) { m.name = name; });
        ctx.ok();
    });
    r.cloud("/api/v2/tomcat/Drevanto/device/getDeviceQrcode.json", "getDeviceQrcode", [](Context& ctx) {
        if (!signedInSession(ctx))
            return;
        if (SimDevice* dev = cloudDevice(ctx)) {
            Json::Value data(Json::objectValue);
            data["userName"] = SimAccounts::instance().demo().nickName;
            data["qrcodeUrl"] = "https://share.zandoril.test/device?shareDevice=" + dev->sn;
            ctx.ok(data);
        }
    });
    // The device goes away for its reboot time (users/config) and comes back.
    r.deviceCommand("reboot", [](Context& ctx) {
        SimDevice* dev = ctx.device;
        // Read before the chore starts, so a later users/config call affects the next reboot and
        // not this one.
        const int ms = stores().with(*dev, [](Management& m) { return m.rebootMs; });
        ctx.ok();
        // The chore goes on after this handler, so it captures the two pointers and the number by
        // value and must not use ctx.
        SimState* state = &ctx.state;
        // With the default of 3000 the device goes offline 200 ms into the chore and is back at
        // about 3200 ms. Meanwhile isOnline and the device list see the changed flag.
        state->runChore([state, dev, ms] {
            state->sleepFor(200); // the answer leaves first
            dev->online = false;
            state->sleepFor(ms);
            dev->online = true;
        });
    });
    r.deviceCommand("createOperateCode", [](Context& ctx) {
        const std::string digest = ctx.str("operateCode");
        // The checks run in order and the first that fails sends the one reply: form of the
        // digest, a code already there, then ownership. Replacing a code goes through
        // changeOperateCode.
        withStore(ctx, *ctx.device, [&](Management& m) {
            if (!isDigest(digest))
                ctx.reply(code::Refused, "the security code must be a digest");
            else if (!m.operateCode.empty())
                ctx.reply(code::Exists, "a security code is set");
            else if (accountOwns(ctx, m)) {
                m.operateCode = digest;
                ctx.ok();
            }
        });
    });
    r.deviceCommand("changeOperateCode", [](Context& ctx) {
        const std::string digest = ctx.str("newOperateCode");
        withStore(ctx, *ctx.device, [&](Management& m) {
            if (!isDigest(digest))
                ctx.reply(code::Refused, "the security code must be a digest");
            else if (operateCodeHolds(ctx, m, "oldOperateCode")) {
                m.operateCode = digest;
                ctx.ok();
            }
        });
    });
    // Both checks reply for themselves, and && stops at the first failure, so exactly one answer
    // is sent.
    r.deviceCommand("clearDeviceData", [](Context& ctx) {
        withStore(ctx, *ctx.device, [&](Management& m) {
            if (accountOwns(ctx, m) && operateCodeHolds(ctx, m))
                ctx.ok();
        });
    });
    r.deviceCommand("userActiviExit", [](Context& ctx) {
        withStore(ctx, *ctx.device, [&](Management& m) {
            DeviceUser* me = findUser(m.users, ctx.state.accessId);
            // An owner has to hand the device on with changeDeviceOwner before leaving.
            if (me && me->permission != 0)
                ctx.reply(kNotOwner, "the owner cannot leave");
            else {
                // The record stays in the list as released, where delInvalidUserRecord can remove
                // it. An account that is not listed gets a plain success.
                if (me)
                    me->isAuth = 0;
                ctx.ok();
            }
        });
    });
    // Control: {deviceId} -> {operateCode (the digest kept, empty when none),
    // users: [{accessId, markName, isAuth, permission}], requests (the bind
    // requests, alike)}, for tests to check what the device holds after a road
    // through the window.
    r.control("users/state", [](Context& ctx) {
        SimDevice* dev = ctx.state.device(ctx.str("deviceId"));
        if (!dev) {
            ctx.reply(404, "unknown device");
            return;
        }
        Json::Value data(Json::objectValue);
        // Going through withStore means that a device nobody has touched yet shows its starting
        // users, not empty lists.
        withStore(ctx, *dev, [&](Management& m) {
            data["operateCode"] = m.operateCode;
            Json::Value users(Json::arrayValue);
            for (const DeviceUser& u : m.users)
                users.append(userJson(u, 0));
            data["users"] = users;
            Json::Value requests(Json::arrayValue);
            for (const DeviceUser& u : m.requests)
                requests.append(userJson(u, 0));
            data["requests"] = requests;
        });
        ctx.ok(data);
    });
    // Control: {deviceId, accessId, markName, isAuth}: as if that account had
    // joined the device (isAuth 1), been released (0) or asked to bind it
    // (-1). An account already in that list keeps its place, picture, join
    // time and ownership (and its name, when none is given); a request that
    // becomes a user or the reverse goes last.
    r.control("users/put", [](Context& ctx) {
        SimDevice* dev = ctx.state.device(ctx.str("deviceId"));
        const std::string accessId = ctx.str("accessId");
        const int isAuth = ctx.integer("isAuth", 1);
        // The states are -1, 0 and 1; a missing isAuth has become 1 above.
        if (!dev || accessId.empty() || isAuth < -1 || isAuth > 1) {
            ctx.reply(404, "unknown device, or no account or state");
            return;
        }
        withStore(ctx, *dev, [&](Management& m) {
            const auto same = [&](const DeviceUser& u) { return u.accessId == accessId; };
            // The entry as it would look for a new account. Its permission is 0, so this control
            // cannot make an owner, and exteralDevice starts at 0 for a request and 2 for a user.
            DeviceUser user{accessId, ctx.str("markName"), "/static/heads/" + accessId + ".png", isAuth, 0,
                            kFirstUserJoinedMs + 4 * kDayMs, isAuth == -1 ? 0 : 2};
            // The target list follows from the state: -1 goes to the requests, 0 and 1 to the
            // users. The other list is searched for an older entry, so that one account does not
            // end up in both.
            std::vector<DeviceUser>& to = isAuth == -1 ? m.requests : m.users;
            std::vector<DeviceUser>& from = isAuth == -1 ? m.users : m.requests;
            auto was = std::find_if(from.begin(), from.end(), same);
            if (was != from.end()) {
                // Copied before the erase below, which makes the iterator invalid. Permission is
                // not carried over to the other list.
                user.createTime = was->createTime;
                user.headImg = was->headImg;
                if (user.markName.empty())
                    user.markName = was->markName;
                from.erase(was);
            }
            auto it = std::find_if(to.begin(), to.end(), same);
            if (it == to.end()) {
                to.push_back(user);
            } else {
                // Updated in place, so position, picture, join time and permission survive.
                it->isAuth = isAuth;
                if (!user.markName.empty())
                    it->markName = user.markName;
            }
        });
        ctx.ok();
    });
    // Control: {deviceId, operateCode (the digest the client sends)}: as if the
    // owner had set it.
    r.control("users/operateCode", [](Context& ctx) {
        SimDevice* dev = ctx.state.device(ctx.str("deviceId"));
        const std::string digest = ctx.str("operateCode");
        if (!dev || !isDigest(digest)) {
            ctx.reply(404, "unknown device, or not a digest");
            return;
        }
        // Replaces a code that is already set, with neither the old code nor ownership asked for,
        // unlike the device commands.
        withStore(ctx, *dev, [&](Management& m) { m.operateCode = digest; });
        ctx.ok();
    });
    // Control: {deviceId, groupPageSize, rebootMs}.
    r.control("users/config", [](Context& ctx) {
        SimDevice* dev = ctx.state.device(ctx.str("deviceId"));
        if (!dev) {
            ctx.reply(404, "unknown device");
            return;
        }
        withStore(ctx, *dev, [&](Management& m) {
            // The current value is the default, so a key left out changes nothing. A page size of
            // 0 becomes 1 and a negative reboot time becomes 0.
            m.groupPageSize = std::max(1, ctx.integer("groupPageSize", m.groupPageSize));
            m.rebootMs = std::max(0, ctx.integer("rebootMs", m.rebootMs));
        });
        ctx.ok();
    });
}

void registerUserCommands(Registry& r)
{
    r.deviceCommand("getV2UserList", [](Context& ctx) {
        const int type = ctx.integer("userType", 1);
        Json::Value list(Json::arrayValue);
        const int64_t used = usedBytesOf(*ctx.device);
        withStore(ctx, *ctx.device, [&](Management& m) {
            // Type 2 leaves out released users, other types list them too. With the starting
            // users, type 1 gives three entries and type 2 gives Owner and Lin. Pending requests
            // are not part of this list.
            for (const DeviceUser& u : m.users)
                if (type != 2 || u.isAuth == 1)
                    list.append(userJson(u, u.accessId == ctx.state.accessId ? used : 0));
        });
        Json::Value data(Json::objectValue);
        data["list"] = list;
        ctx.ok(data);
    });
    r.cloud("/api/v2/tomcat/Drevanto/device/getApplyBindList.json", "getApplyBindList", [](Context& ctx) {
        if (!signedInSession(ctx))
            return;
        SimDevice* dev = cloudDevice(ctx);
        if (!dev)
            return;
        Json::Value list(Json::arrayValue);
        withStore(ctx, *dev, [&](Management& m) {
            // Written out here and not with userJson because the requests go out under other keys,
            // such as applyUserName and reqDate.
            for (const DeviceUser& u : m.requests) {
                Json::Value o(Json::objectValue);
                o["accessId"] = u.accessId;
                o["deviceId"] = dev->id;
                o["applyHeadImg"] = u.headImg;
                o["applyUserName"] = u.markName;
                o["reqDate"] = Json::Int64(u.createTime);
                list.append(o);
            }
        });
        Json::Value data(Json::objectValue);
        data["list"] = list;
        ctx.ok(data);
    });
    r.cloud("/api/v2/tomcat/Drevanto/device/confirmBind.json", "confirmBind", [](Context& ctx) {
        if (!signedInSession(ctx))
            return;
        // The device may be named in the body; when it is not, cloudDevice falls back to the
        // header.
        SimDevice* dev = cloudDevice(ctx, ctx.str("deviceId"));
        if (!dev)
            return;
        const std::string who = ctx.str("otherAccessId");
        withStore(ctx, *dev, [&](Management& m) {
            auto it = std::find_if(m.requests.begin(), m.requests.end(),
                                   [&](const DeviceUser& u) { return u.accessId == who; });
            if (it == m.requests.end()) {
                ctx.reply(kNoRequest, "no such bind request");
                return;
            }
            // Copied first, since the erase destroys the element. The request is removed for a
            // refusal as well, so a second answer to it gets kNoRequest.
            DeviceUser u = *it;
            m.requests.erase(it);
            if (ctx.flag("isAllow")) {
                u.isAuth = 1;
                u.exteralDevice = 2;
                // The new user goes last, with the name, picture and time of the request and
                // without ownership.
                m.users.push_back(u);
            }
            // Approval and rejection share the code 1; the text tells them apart.
            ctx.reply(1, ctx.flag("isAllow") ? "bind request approved" : "bind request rejected");
        });
    });
    r.deviceCommand("setUserAlias", [](Context& ctx) {
        withStore(ctx, *ctx.device, [&](Management& m) {
            // Looks among the users, so somebody whose bind request is still pending cannot be
            // given an alias.
            DeviceUser* u = findUser(m.users, ctx.str("accessId"));
            const std::string alias = ctx.str("alias");
            if (!u)
                ctx.reply(kUnknownUser, "no such user");
            else if (alias.empty() || alias.size() > 120)
                ctx.reply(code::BadName, "bad alias");
            else {
                u->markName = alias;
                ctx.reply(1, "alias changed");
            }
        });
    });
    r.deviceCommand("authorExteral", [](Context& ctx) {
        withStore(ctx, *ctx.device, [&](Management& m) {
            DeviceUser* u = findUser(m.users, ctx.str("userId"));
            const int type = ctx.integer("type");
            if (!u)
                ctx.reply(kUnknownUser, "no such user");
            else if (type != 1 && type != 2)
                ctx.reply(code::Refused, "type must be 1 or 2");
            else {
                u->exteralDevice = type;
                ctx.ok();
            }
        });
    });
    r.deviceCommand("unBind", [](Context& ctx) {
        withStore(ctx, *ctx.device, [&](Management& m) {
            // Looked up before the checks, which do not alter the users, so the pointer still
            // holds below.
            DeviceUser* u = findUser(m.users, ctx.str("delAccessId"));
            if (!accountOwns(ctx, m) || !operateCodeHolds(ctx, m))
                return;
            // The owner is answered like an unknown user: releasing the owner would leave the
            // device without an authorised one.
            if (!u || u->permission != 0)
                ctx.reply(kUnknownUser, "no such user");
            else {
                // Released, not erased: the record still shows in getV2UserList except for type 2,
                // and group memberships stay.
                u->isAuth = 0;
                ctx.ok();
            }
        });
    });
    r.deviceCommand("delInvalidUserRecord", [](Context& ctx) {
        withStore(ctx, *ctx.device, [&](Management& m) {
            const std::string who = ctx.str("accessId");
            if (!accountOwns(ctx, m) || !operateCodeHolds(ctx, m))
                return;
            // An authorised user does not match and gets the same reply as an unknown one, so
            // unBind has to come before this command.
            auto it = std::find_if(m.users.begin(), m.users.end(),
                                   [&](const DeviceUser& u) { return u.accessId == who && u.isAuth == 0; });
            if (it == m.users.end()) {
                ctx.reply(kUnknownUser, "no such released user");
                return;
            }
            m.users.erase(it);
            ctx.ok();
        });
    });
    r.deviceCommand("changeDeviceOwner", [](Context& ctx) {
        withStore(ctx, *ctx.device, [&](Management& m) {
            DeviceUser* to = findUser(m.users, ctx.str("changer"));
            if (!accountOwns(ctx, m) || !operateCodeHolds(ctx, m))
                return;
            // The new owner must be an authorised user other than the signed-in account; a
            // released user is refused.
            if (!to || to->isAuth != 1 || to->accessId == ctx.state.accessId) {
                ctx.reply(kUnknownUser, "no such user");
                return;
            }
            // Everybody is cleared before the new owner is marked, which leaves exactly one owner.
            // The other way round, the loop would wipe the new mark. From here on accountOwns
            // fails for the signed-in account.
            for (DeviceUser& u : m.users)
                u.permission = 0;
            to->permission = 1;
            ctx.ok();
        });
    });
    r.deviceCommand("userSetUploadPermission", [](Context& ctx) {
        withStore(ctx, *ctx.device, [&](Management& m) {
            if (!findUser(m.users, ctx.str("accessId")))
                ctx.reply(kUnknownUser, "no such user");
            else
                ctx.ok();
        });
    });
}

void registerGroupCommands(Registry& r)
{
    r.deviceCommand("getGroupList", [](Context& ctx) {
        Json::Value data(Json::objectValue);
        withStore(ctx, *ctx.device, [&](Management& m) {
            // Groups are appended when created, so the pages run from the oldest group to the
            // newest.
            std::vector<Json::Value> items;
            for (const Group& g : m.groups)
                items.push_back(groupJson(m, g));
            const Page page = pageByNumber(ctx.int64("pageNo", 1), m.groupPageSize, items.size());
            data["list"] = sliceOf(items, page);
            // These two come from the computed page and not from the request, while totalNum
            // counts the groups on all pages.
            data["totalPages"] = Json::Int64(page.totalPages);
            data["pageNo"] = Json::Int64(page.pageNo);
            data["totalNum"] = Json::Int64(items.size());
        });
        ctx.ok(data);
    });
    r.deviceCommand("createGroup", [](Context& ctx) {
        const std::string name = ctx.str("name");
        const std::vector<std::string> members = textList(ctx.body["members"]);
        withStore(ctx, *ctx.device, [&](Management& m) {
            if (name.empty() || name.size() > 120) {
                ctx.reply(code::BadName, "bad group name");
                return;
            }
            // Also reached when "members" is missing or holds no strings, since textList then
            // returns an empty list.
            if (members.empty()) {
                ctx.reply(code::Refused, "a group needs members");
                return;
            }
            // The id is taken before the counter moves on, so the first group gets 4294967303.
            // Names need not be unique, and member ids are not compared with the users.
            m.groups.push_back(Group{m.nextGroup++, name, members});
            ctx.reply(1, "group created");
        });
    });
    r.deviceCommand("delGroup", [](Context& ctx) {
        withStore(ctx, *ctx.device, [&](Management& m) {
            const int64_t id = ctx.int64("gId");
            // Searched here and not with findGroup because erase needs an iterator.
            auto it = std::find_if(m.groups.begin(), m.groups.end(), [&](const Group& g) { return g.id == id; });
            if (it == m.groups.end()) {
                ctx.reply(code::NotFound, "no such group");
                return;
            }
            m.groups.erase(it);
            ctx.reply(1, "group deleted");
        });
    });
    r.deviceCommand("updateGroupName", [](Context& ctx) {
        withStore(ctx, *ctx.device, [&](Management& m) {
            Group* g = findGroup(m, ctx.int64("gId"));
            const std::string name = ctx.str("gName");
            if (!g)
                ctx.reply(code::NotFound, "no such group");
            else if (name.empty() || name.size() > 120)
                ctx.reply(code::BadName, "bad group name");
            else {
                g->name = name;
                ctx.reply(1, "group renamed");
            }
        });
    });
    r.deviceCommand("getGroupMembers", [](Context& ctx) {
        withStore(ctx, *ctx.device, [&](Management& m) {
            if (!findGroup(m, ctx.int64("gId")))
                ctx.reply(code::NotFound, "no such group");
            else
                ctx.ok();
        });
    });
    // Shared by the two member commands, which differ in the flag alone.
    auto changeMembers = [](Context& ctx, bool add) {
        const std::vector<std::string> ids = textList(ctx.body["accessIds"]);
        withStore(ctx, *ctx.device, [&](Management& m) {
            Group* g = findGroup(m, ctx.int64("gId"));
            if (!g) {
                ctx.reply(code::NotFound, "no such group");
                return;
            }
            if (ids.empty()) {
                ctx.reply(code::Refused, "no members named");
                return;
            }
            for (const std::string& id : ids) {
                // Searched afresh for each id, so adding "a" twice in one request stores it once,
                // and removing an absent id does nothing. Both still count as success.
                auto it = std::find(g->members.begin(), g->members.end(), id);
                if (add && it == g->members.end())
                    g->members.push_back(id);
                else if (!add && it != g->members.end())
                    g->members.erase(it);
            }
            ctx.reply(1, add ? "members added" : "members removed");
        });
    };
    // changeMembers is a local of this function and the handler is called after it has returned,
    // so it is captured by value.
    r.deviceCommand("addGroupMember", [changeMembers](Context& ctx) { changeMembers(ctx, true); });
    r.deviceCommand("delGroupMember", [changeMembers](Context& ctx) { changeMembers(ctx, false); });
}

} // namespace

} // namespace sim

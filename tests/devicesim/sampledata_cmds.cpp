#include "sampledata_cmds.h"

#include <fstream>
#include <iostream>

namespace sim {

namespace {

// Runs one command (or control call, role Control) in-process and returns the
// data of its answer; null when it did not succeed.
Json::Value run(const Registry& registry, SimState& state, SimDevice& dev, Role role, const std::string& command,
    const Json::Value& body, const std::string& path = Registry::kCommandPath)
{
    httplib::Request req;
    httplib::Response res;
    Context ctx(state, req, res);
    ctx.role = role;
    ctx.device = &dev;
    ctx.command = command;
    ctx.path = role == Role::Control ? command : path;
    ctx.body = body;
    const Registry::Entry* e = registry.find(role, ctx.path, role == Role::Control ? std::string() : command);
    if (!e)
        return Json::Value();
    e->handler(ctx);
    Json::Value reply;
    if (!parseJson(res.body, reply) || jInt(reply, "code") != 1) {
        std::cerr << "zr-devicesim: sample " << command << " not made: " << res.body << "\n";
        return Json::Value();
    }
    return reply["data"].isNull() ? Json::Value(Json::objectValue) : reply["data"];
}

Json::Value ids(std::initializer_list<int64_t> list)
{
    Json::Value out(Json::arrayValue);
    for (int64_t id : list)
        out.append(Json::Int64(id));
    return out;
}

void writeText(SimDevice& dev, const std::string& rel, const std::string& text)
{
    fs::path p;
    std::error_code ec;
    if (!resolveUnder(dev.root, rel, p))
        return;
    fs::create_directories(p.parent_path(), ec);
    std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
}

} // namespace

void writeCommandSamples(const Registry& registry, SimState& state, SimDevice& dev)
{
    auto cmd = [&](const std::string& command, const Json::Value& body,
                   const std::string& path = Registry::kCommandPath) {
        return run(registry, state, dev, Role::Device, command, body, path);
    };
    auto id = [&](const std::string& rel) { return dev.ids.idFor(rel); };
    Json::Value body;

    // Labels on pictures and a report.
    body = Json::Value(Json::objectValue);
    body["name"] = "Holiday";
    const Json::Value holiday = cmd("createLabel", body, "/device/createLabel.json")["labelId"];
    body["name"] = "Work";
    const Json::Value work = cmd("createLabel", body, "/device/createLabel.json")["labelId"];
    body = Json::Value(Json::objectValue);
    body["fileIds"] = ids({id("/Pictures/Holiday/Sunset.jpg"), id("/Pictures/Holiday/Lake.jpg")});
    body["labelIds"].append(holiday);
    cmd("relateLabel3", body);
    body["fileIds"] = ids({id("/Documents/Reports/2023.csv")});
    body["labelIds"] = Json::Value(Json::arrayValue);
    body["labelIds"].append(work);
    cmd("relateLabel3", body);

    // Two files in the recycle bin.
    writeText(dev, "/Documents/old draft.txt", "An early draft.\n");
    writeText(dev, "/Documents/shopping 2022.txt", "milk\nbread\n");
    body = Json::Value(Json::objectValue);
    body["fileIds"] = ids({id("/Documents/old draft.txt"), id("/Documents/shopping 2022.txt")});
    cmd("deleteDirOrFile", body);

    // A letter and a receipt in two folders of the safe box (no password yet:
    // the page asks for a first one); a file moves from one to the other.
    writeText(dev, "/.safebox/Letters/to the bank.txt", "Dear bank,\n");
    writeText(dev, "/.safebox/Receipts/boiler 2023.txt", "Boiler service, paid.\n");

    // Lin shares notes; the account shares a picture with everybody.
    Json::Value share(Json::objectValue);
    share["deviceId"] = dev.id;
    share["path"] = "/Documents/notes.md";
    share["owner"] = "zr-user-0002";
    run(registry, state, dev, Role::Control, "usershare/add", share);
    body = Json::Value(Json::objectValue);
    body["fileIds"] = ids({id("/Pictures/Family.jpg")});
    cmd("shareFileToAll", body);

    // A family group with an editor and a browser, and a plan in its folder.
    body = Json::Value(Json::objectValue);
    body["name"] = "Family";
    body["diskSerial"] = "DISK-" + dev.id;
    const Json::Value group = cmd("createPubGroup", body)["groupId"];
    if (group.isInt()) {
        for (const char* who : {"zr-user-0002", "zr-user-0003"}) {
            body = Json::Value(Json::objectValue);
            body["gId"] = group;
            body["memberAuth"] = std::string(who) == "zr-user-0002" ? 1 : 2;
            body["accessIds"].append(who);
            cmd("editPubGroupMember", body);
        }
        writeText(dev, "/.pubgroups/" + std::to_string(group.asInt()) + "/Trip plan.md", "# Trip\n\n- tickets\n");
    }

    // Downloads: one finished, one running, one that failed.
    fs::path downloads;
    std::error_code ec;
    if (resolveUnder(dev.root, "/Downloads", downloads))
        fs::create_directories(downloads, ec);
    const std::pair<const char*, int> links[] = {
        {"https://files.example/get/manual.pdf?size=65536", 4},
        {"https://files.example/get/film.mkv?size=8388608", 1},
        {"https://files.example/get/broken.iso?fail=1", 0},
    };
    for (const auto& [link, reads] : links) {
        body = Json::Value(Json::objectValue);
        body["resource"] = link;
        body["diskSerial"] = "DISK-" + dev.id;
        body["saveDirId"] = Json::Int64(id("/Downloads"));
        body["isExternal"] = false;
        cmd("bt_AddTask", body);
        body = Json::Value(Json::objectValue);
        body["vType"] = 1;
        for (int i = 0; i < reads; ++i)
            cmd("bt_GetTaskList", body);
    }

    // The first device only: a copy into the Reports folder that failed on a
    // full disk. The others have no copies, so each tab's notice is its own.
    if (dev.index != 0)
        return;
    Json::Value copy(Json::objectValue);
    copy["deviceId"] = dev.id;
    copy["from"] = "/Documents/readme.txt";
    copy["to"] = "/Documents/Reports";
    copy["fail"] = 1;
    copy["steps"] = 1;
    run(registry, state, dev, Role::Control, "copytask/add", copy);
    cmd("copyFileLists", Json::Value(Json::objectValue));
    // And a long copy still running, so the device page shows its copy notice.
    copy["from"] = "/Documents/notes.md";
    copy["fail"] = 0;
    copy["steps"] = 40;
    run(registry, state, dev, Role::Control, "copytask/add", copy);
}

} // namespace sim

// Entries deleted on attached storage (a USB disk, an SD card, a Samba share):
// one result per path asked for, in the order asked. A path that is not on
// attached storage refuses the whole request before anything is deleted.
#include "cmdkit.h"
#include "filecatalog.h"
#include "handlers.h"
#include "simpaths.h"

#include <algorithm>

namespace sim {

namespace {

    void deleteFile(Context& ctx)
    {
        const Json::Value* namesList = namedList(ctx, "fileNames", "paths");
        if (!namesList)
            return;
        const Json::Value& names = *namesList;
        std::vector<std::string> paths;
        for (const Json::Value& v : names) {
            std::string rel;
            if (!v.isString() || !normalizeRel(v.asString(), rel) || !isUnder(rel, "/storage")
                || rel.compare(0, 9, "/storage/") != 0) {
                ctx.reply(code::Refused, "not a path on attached storage");
                return;
            }
            paths.push_back(rel);
        }
        Json::Value results(Json::arrayValue);
        for (const std::string& rel : paths) {
            // The storage's own folder ("/storage/usb") is not an entry of it.
            fs::path p;
            std::error_code ec;
            const bool entry = std::count(rel.begin(), rel.end(), '/') > 2 && ctx.resolve(rel, p)
                && fs::exists(fs::symlink_status(p, ec));
            const bool gone = entry && fs::remove_all(p, ec) > 0 && !ec;
            if (gone)
                ctx.device->ids.remove(rel);
            Json::Value r(Json::objectValue);
            r["fileName"] = rel;
            r["isDelete"] = gone ? 1 : 0;
            results.append(r);
        }
        Json::Value data(Json::objectValue);
        data["deleteFiles"] = results;
        ctx.ok(data);
    }

} // namespace

void registerExternalCommands(Registry& r) { r.deviceCommand("deleteFile", deleteFile); }

} // namespace sim

#include "sambadirpathresp.h"

#include "jsonreader.h"

bool SambaDirPathResp::from_json(const Json::Value& value)
{
    // A null reply is one without keys: an empty folder.
    JsonReader in(value);
    in.readEach("listPath", list, [](JsonReader& e) {
        ZrFolderInfo f;
        e.read("name", f.name);
        e.read("filePath", f.filePath);
        e.read("lastModified", f.lastModified);
        f.isDevice = false;
        f.type = 3;
        f.freeCapacity = 0;
        f.totalCapacity = 0;
        return f;
    });
    return in.ok();
}

#include "sambadirpathresp.h"

#include "jsonreader.h"

bool SambaDirPathResp::from_json(const Json::Value& value)
{
    if (value.isNull())
        return false;
    JsonReader in(value);
    in.forEach("listPath", [this](JsonReader& e) {
        ZrFolderInfo f;
        e.read("name", f.name);
        e.read("filePath", f.filePath);
        e.read("lastModified", f.lastModified);
        f.isDevice = false;
        f.type = 3;
        f.freeCapacity = 0;
        f.totalCapacity = 0;
        list.append(f);
    });
    return in.ok();
}

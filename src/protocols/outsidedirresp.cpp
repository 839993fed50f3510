/*
 * Converts the list of outside storage roots between JSON and ZrFolderInfo records. Both
 * directions use the same seven keys per entry under "listPath", so a field added to one needs
 * adding to the other.
 */
#include "outsidedirresp.h"

#include "jsonreader.h"
#include "jsonwriter.h"

bool OutsidedirResp::from_json(const Json::Value& value)
{
    // A null reply is one without keys: no outside storage.
    JsonReader in(value);
    // Each call starts from a fresh record, so a value from one entry cannot carry over to the
    // next.
    in.readEach("listPath", list, [](JsonReader& e) {
        ZrFolderInfo f;
        e.read("name", f.name);
        e.read("filePath", f.filePath);
        e.read("isDevice", f.isDevice);
        e.read("lastModified", f.lastModified);
        e.read("type", f.type);
        e.read("freeCapacity", f.freeCapacity);
        e.read("totalCapacity", f.totalCapacity);
        return f;
    });
    return in.ok();
}

Json::Value& OutsidedirResp::to_json(Json::Value& value)
{
    // Starts as null and becomes an array at the first append, so an empty list is written as
    // null.
    Json::Value entries;
    for (const ZrFolderInfo& f : list) {
        Json::Value o(Json::objectValue);
        o["name"] = JsonWriter::text(f.name);
        o["filePath"] = JsonWriter::text(f.filePath);
        o["isDevice"] = f.isDevice;
        o["lastModified"] = JsonWriter::int64(f.lastModified);
        o["type"] = f.type;
        o["freeCapacity"] = JsonWriter::int64(f.freeCapacity);
        o["totalCapacity"] = JsonWriter::int64(f.totalCapacity);
        entries.append(o);
    }
    value["listPath"] = entries;
    return value;
}

/*
 * Reads the share list under the key f_infos, one SambInfo per object.
 */
#include "getsamdisksresp.h"

#include "jsonreader.h"

bool GetSamDisksResp::from_json(const Json::Value& value)
{
    JsonReader in(value);
    in.readEach(f_infos, list, [](JsonReader& e) {
        SambInfo s;
        e.read("name", s.name);
        e.read("serialNo", s.serialNo);
        e.read("filePath", s.filePath);
        e.read("freeSpace", s.freeSpace);
        e.read("totalSpace", s.totalSpace);
        return s;
    });
    return in.ok();
}

Json::Value& GetSamDisksResp::to_json(Json::Value& value)
{
    // Hands the value back untouched: the list is not serialized.
    return value;
}

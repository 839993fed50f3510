/*
 * Reads the page counters and the files, each parsed by ShareEntry as a SharedFile; files that do
 * not read are left out.
 */
#include "getusersharefileresp.h"

#include "jsonreader.h"
#include "shareentry.h"

bool GetUserShareFileResp::from_json(const Json::Value& value)
{
    JsonReader in(value);
    in.read("totalPages", totalPages);
    in.read("pageNo", pageNo);
    in.read("totalNum", totalNum);
    in.readEach("list", list, [](JsonReader& e) { return ShareEntry::file(e, ShareEntry::SharedFile); });
    return in.ok();
}

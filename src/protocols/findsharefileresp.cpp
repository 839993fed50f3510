/*
 * Reads the page counters, then has ShareEntry::file build each list entry in its FolderFile form.
 */
#include "findsharefileresp.h"

#include "jsonreader.h"
#include "shareentry.h"

bool FindShareFileResp::from_json(const Json::Value& value)
{
    JsonReader in(value);
    in.read("totalPages", totalPages);
    in.read("pageNo", pageNo);
    in.read("totalNum", totalNum);
    in.readEach("fileList", list, [](JsonReader& e) { return ShareEntry::file(e, ShareEntry::FolderFile); });
    return in.ok();
}

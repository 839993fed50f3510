/*
 * Reads the page counters and the hits of a search reply; FileEntry::readFile turns each hit into
 * a record.
 */
#include "searchdirpathresp.h"

#include "fileentry.h"
#include "jsonreader.h"

bool SearchDirPathResp::from_json(const Json::Value& value)
{
    JsonReader in(value);
    in.read("fileNum", fileNum);
    in.read("totalPages", totalPages);
    in.read("pageNo", pageNo);
    in.readEach("listPath", list, [](JsonReader& e) { return FileEntry::readFile(e); });
    return in.ok();
}

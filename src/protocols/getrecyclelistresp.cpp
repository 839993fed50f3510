/*
 * Reads a page of deleted files, with the page counters first.
 */
#include "getrecyclelistresp.h"

#include "fileentry.h"
#include "jsonreader.h"

#include <ostream>

bool GetRecycleListResp::from_json(const Json::Value& value)
{
    JsonReader in(value);
    in.read("fileNum", fileNum);
    in.read("totalPages", totalPages);
    in.read("pageNo", pageNo);
    in.readEach("listPath", list, [](JsonReader& e) {
        ZrFileInfo f = FileEntry::readFile(e);
        // readFile returns a whole entry, so the deletion time is added afterwards from the same
        // element.
        e.read("deleteTime", f.deleteTime);
        return f;
    });
    return in.ok();
}

std::ostream& operator<<(std::ostream& out, const GetRecycleListResp&)
{
    return out;
}

/*
 * Fills the page counters and the entry list from a reply, handing each "listPath" object to
 * FileEntry and leaving out those that do not read.
 */
#include "getsafetyboxlistresp.h"

#include "fileentry.h"
#include "jsonreader.h"

#include <ostream>

bool GetSafetyBoxListResp::from_json(const Json::Value& value)
{
    JsonReader in(value);
    in.read("fileNum", fileNum);
    in.read("totalPages", totalPages);
    in.read("pageNo", pageNo);
    in.readEach("listPath", list, [](JsonReader& e) {
        return FileEntry::readFile(e, FileEntry::KeepSectionUnset | FileEntry::PublicTypeIntOnly);
    });
    return in.ok();
}

std::ostream& operator<<(std::ostream& out, const GetSafetyBoxListResp&)
{
    return out;
}

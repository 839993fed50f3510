/*
 * Reads the page counters, then the files, each built by the shared FileEntry::readFile.
 */
#include "getlabelfilelistresp.h"

#include "fileentry.h"
#include "jsonreader.h"

#include <ostream>

bool GetLabelFileListResp::from_json(const Json::Value& value)
{
    JsonReader in(value);
    in.read("fileNum", fileNum);
    in.read("totalPages", totalPages);
    in.read("pageNo", pageNo);
    // The PublicTypeIntOnly option is passed here; the media-group and recycle lists call readFile
    // without it.
    in.readEach("listPath", list, [](JsonReader& e) { return FileEntry::readFile(e, FileEntry::PublicTypeIntOnly); });
    return in.ok();
}

std::ostream& operator<<(std::ostream& out, const GetLabelFileListResp&)
{
    return out;
}

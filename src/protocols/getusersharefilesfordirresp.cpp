/*
 * Reads a folder page: the counters, then the "listPath" files, which ShareEntry parses as
 * FolderFile.
 */
#include "getusersharefilesfordirresp.h"

#include "jsonreader.h"
#include "shareentry.h"

// Carries just a code and message; the counters stay 0 and the list empty.
GetUserShareFilesForDirResp::GetUserShareFilesForDirResp(int code, const std::string& message)
    : APIBase(code, message)
{
}

bool GetUserShareFilesForDirResp::from_json(const Json::Value& value)
{
    JsonReader in(value);
    in.read("totalPages", totalPages);
    in.read("pageNo", pageNo);
    in.read("fileNum", fileNum);
    in.readEach("listPath", list, [](JsonReader& e) { return ShareEntry::file(e, ShareEntry::FolderFile); });
    return in.ok();
}

/*
 * Reads a page of shared files and stamps each entry with the share it came from.
 */
#include "getexterlinkreslistresp.h"

#include "fileentry.h"
#include "jsonreader.h"

GetExterLinkResListResp::GetExterLinkResListResp(int code, const std::string& message)
    : APIBase(code, message)
{
}

bool GetExterLinkResListResp::from_json(const Json::Value& value)
{
    JsonReader in(value);
    in.read("offset", offset);
    in.read("totalPages", totalPages);
    in.read("totalNum", totalNum);
    // shareKind, shareId and shareCode are not read from the reply; they must be set on this
    // object before from_json runs, as each entry copies what they hold then.
    in.readEach("listPath", list, [this](JsonReader& e) {
        ZrFileInfo f = FileEntry::readGroupFile(e);
        // Later requests for this file go the way this page came.
        f.mode = shareKind;
        f.shareId = JsonReader::qstr(shareId);
        f.extractedCode = JsonReader::qstr(shareCode);
        return f;
    });
    return in.ok();
}

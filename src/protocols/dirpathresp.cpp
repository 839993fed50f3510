/*
 * Reads one folder page: the counters first, then the entries of "listPath", appended to list.
 */
#include "dirpathresp.h"

#include "fileentry.h"
#include "jsonreader.h"

DirPathResp::DirPathResp(int c, const std::string& m)
    : APIBase(c, m)
{
}

bool DirPathResp::from_json(const Json::Value& value)
{
    JsonReader in(value);
    in.read("fileNum", fileNum);
    in.read("totalPages", totalPages);
    in.read("pageNo", pageNo);
    in.forEach("listPath", [this](JsonReader& e) {
        ZrFileInfo f;
        // readFolder returns true even if a key failed, so e.ok() is asked separately.
        if (FileEntry::readFolder(e, f) && e.ok())
            list.append(f);
    });
    return in.ok();
}

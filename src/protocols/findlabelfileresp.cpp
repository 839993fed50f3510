/*
 * Reads a search page by letting GetLabelFileListResp parse it, then taking over its results.
 */
#include "findlabelfileresp.h"

#include "getlabelfilelistresp.h"

#include <ostream>

bool FindLabelFileResp::from_json(const Json::Value& value)
{
    GetLabelFileListResp page;
    const bool ok = page.from_json(value);
    // Copied even when ok is false.
    fileNum = page.fileNum;
    totalPages = page.totalPages;
    pageNo = page.pageNo;
    list += page.list;
    return ok;
}

std::ostream& operator<<(std::ostream& out, const FindLabelFileResp&)
{
    return out;
}

/*
 * Lets GetLabelListResp parse the reply and takes over its counters and labels.
 */
#include "findlabelresp.h"

#include "getlabellistresp.h"

#include <ostream>

bool FindLabelResp::from_json(const Json::Value& value)
{
    GetLabelListResp page;
    const bool ok = page.from_json(value);
    labelNum = page.labelNum;
    totalPages = page.totalPages;
    pageNo = page.pageNo;
    // Appends, so labels already in list stay.
    list += page.list;
    return ok;
}

std::ostream& operator<<(std::ostream& out, const FindLabelResp&)
{
    return out;
}

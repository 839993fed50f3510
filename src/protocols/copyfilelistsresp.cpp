#include "copyfilelistsresp.h"

#include "jsonreader.h"

bool CopyFileListsResp::from_json(const Json::Value& value)
{
    JsonReader in(value);
    in.read("totalPages", totalPages);
    in.read("fileNum", fileNum);
    in.read("mvfileNum", mvfileNum);
    in.forEach("listPath", [this](JsonReader& e) {
        // Any failed task counts; a later success must not hide an earlier failure.
        const int operationType = e.toInt("operationType");
        const int status = e.toInt("status");
        if (e.ok() && operationType != 1 && status == 2)
            isError = true;
    });
    return in.ok();
}

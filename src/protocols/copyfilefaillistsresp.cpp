/*
 * Parses the page totals and turns the entries of "listPath" into CopyFileInfo records.
 */
#include "copyfilefaillistsresp.h"

#include "jsonreader.h"

bool CopyFileFailListsResp::from_json(const Json::Value& value)
{
    JsonReader in(value);
    in.read("totalPages", totalPages);
    in.read("fileNum", fileNum);
    // The JSON key differs from the member it fills, list. Each new task starts from the struct's
    // defaults, such as num 3 and type 1.
    in.readEach("listPath", list, [](JsonReader& e) {
        CopyFileInfo task;
        e.read("curOperId", task.curOperId);
        e.read("failcode", task.failcode);
        e.read("name", task.name);
        e.read("num", task.num);
        e.read("operationType", task.operationType);
        e.read("sourceFile", task.sourceFile);
        e.read("tagFile", task.tagFile);
        e.read("groupName", task.groupName);
        e.read("type", task.type);
        return task;
    });
    return in.ok();
}

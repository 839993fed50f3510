/*
 * Reads one page of a storage folder into USBInfo records. Each array element starts from a fresh
 * record, has its keys copied in, and goes through mediaType before it is returned for the list.
 */
#include "getexternalfileresp.h"

#include "jsonreader.h"

#include <ostream>

GetExternalFileResp::GetExternalFileResp(int code, const std::string& message)
    : APIBase(code, message)
{
}

bool GetExternalFileResp::from_json(const Json::Value& value)
{
    JsonReader in(value);
    in.read("totalPages", totalPages);
    in.read("pageNo", pageNo);
    in.readEach("listPath", list, [](JsonReader& e) {
        USBInfo entry;
        // Every key overwrites its field, a missing one with 0, false or empty text.
        e.read("fileLen", entry.fileLen);
        e.read("filePath", entry.filePath);
        e.read("id", entry.id);
        e.read("isDevice", entry.isDevice);
        e.read("isFile", entry.isFile);
        e.read("isHidden", entry.isHidden);
        e.read("isImport", entry.isImport);
        e.read("lastModified", entry.lastModified);
        e.read("name", entry.name);
        e.read("parent", entry.parent);
        e.read("size", entry.size);
        e.read("url", entry.url);
        // Runs last, when the fields above are filled, so it can see this entry's name, path and
        // flags; no result is used here.
        entry.mediaType();
        return entry;
    });
    return in.ok();
}

std::ostream& operator<<(std::ostream& out, const GetExternalFileResp&)
{
    return out;
}

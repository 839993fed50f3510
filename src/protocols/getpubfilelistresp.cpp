/*
 * Reads the counters and the files of a group page, using readGroupFile as the share-link pages
 * do.
 */
#include "getpubfilelistresp.h"

#include "fileentry.h"
#include "jsonreader.h"

bool GetPubFileListResp::from_json(const Json::Value& value)
{
    JsonReader in(value);
    in.read("offset", offset);
    in.read("totalPages", totalPages);
    in.read("totalNum", totalNum);
    in.readEach("listPath", list, [](JsonReader& e) { return FileEntry::readGroupFile(e); });
    return in.ok();
}

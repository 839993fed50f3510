/*
 * Reads the media entries with FileEntry::readFile in its default form; ok() gives the result.
 */
#include "getmediafilegroupresp.h"

#include "fileentry.h"
#include "jsonreader.h"

bool GetMediaFileGroupResp::from_json(const Json::Value& value)
{
    JsonReader in(value);
    in.readEach("listPath", list, [](JsonReader& e) { return FileEntry::readFile(e); });
    return in.ok();
}

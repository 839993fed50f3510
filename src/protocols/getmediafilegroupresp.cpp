#include "getmediafilegroupresp.h"

#include "fileentry.h"
#include "jsonreader.h"

bool GetMediaFileGroupResp::from_json(const Json::Value& value)
{
    JsonReader in(value);
    in.forEach("listPath", [this](JsonReader& e) { list.append(FileEntry::readFile(e)); });
    return in.ok();
}

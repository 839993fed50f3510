/*
 * Reads the one field of a file rename's reply, its path.
 */
#include "modifyfileresp.h"

#include "jsonreader.h"

bool ModifyFileResp::from_json(const Json::Value& value)
{
    JsonReader in(value);
    in.read("filePath", filePath);
    return in.ok();
}

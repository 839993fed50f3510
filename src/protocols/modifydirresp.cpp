/*
 * Reads the one field of a folder rename's reply, its path.
 */
#include "modifydirresp.h"

#include "jsonreader.h"

bool ModifyDirResp::from_json(const Json::Value& value)
{
    JsonReader in(value);
    in.read("filePath", filePath);
    return in.ok();
}

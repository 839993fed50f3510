/*
 * Reads a single id from the answer, whatever the chain's length.
 */
#include "createpubdirsresp.h"

#include "jsonreader.h"

bool CreatePubDirsResp::from_json(const Json::Value& value)
{
    JsonReader in(value);
    in.read("dirId", dirId);
    return in.ok();
}

/*
 * Takes a single id from the answer, however many folders the chain had.
 */
#include "createdirsresp.h"

#include "jsonreader.h"

CreateDirsResp::CreateDirsResp(int c, const std::string& m)
    : APIBase(c, m)
{
}

bool CreateDirsResp::from_json(const Json::Value& value)
{
    JsonReader in(value);
    in.read("dirId", dirId);
    return in.ok();
}

/*
 * Takes the folder id and the proposed name from the answer, while code and message go to the base
 * class.
 */
#include "createdirresp.h"

#include "jsonreader.h"

CreateDirResp::CreateDirResp(int c, const std::string& m)
    : APIBase(c, m)
{
}

bool CreateDirResp::from_json(const Json::Value& value)
{
    JsonReader in(value);
    in.read("dirId", dirId);
    in.read("backNewName", backNewName);
    return in.ok();
}

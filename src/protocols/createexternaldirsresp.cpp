/*
 * Reads the resulting place as path text, where the disk-folder counterpart CreateDirsResp reads a
 * numeric id.
 */
#include "createexternaldirsresp.h"

#include "jsonreader.h"

CreateExternalDirsResp::CreateExternalDirsResp(int c, const std::string& m)
    : APIBase(c, m)
{
}

bool CreateExternalDirsResp::from_json(const Json::Value& value)
{
    JsonReader in(value);
    in.read("path", path);
    return in.ok();
}

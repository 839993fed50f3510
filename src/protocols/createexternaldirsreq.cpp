/*
 * Carries a storage path and a list of folder names to and from JSON, using the same two keys both
 * ways.
 */
#include "createexternaldirsreq.h"

#include "jsonreader.h"
#include "jsonwriter.h"

CreateExternalDirsReq::CreateExternalDirsReq(const std::string& externalPath_, const QStringList& folderNames_)
    : externalPath(externalPath_)
    , folderNames(folderNames_)
{
}

bool CreateExternalDirsReq::from_json(const Json::Value& value)
{
    JsonReader in(value);
    in.read("externalPath", externalPath);
    in.readList("folderNames", folderNames);
    return in.ok();
}

// Adds to the caller's value and returns that same object; a key already present is overwritten.
Json::Value& CreateExternalDirsReq::to_json(Json::Value& value)
{
    value["externalPath"] = externalPath;
    value["folderNames"] = JsonWriter::list(folderNames);
    return value;
}

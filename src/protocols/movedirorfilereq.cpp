/*
 * Carries a single move between its fields and JSON; reading and writing use the same four keys,
 * so a key changed on one side must change on the other.
 */
#include "movedirorfilereq.h"

#include "jsonreader.h"
#include "jsonwriter.h"

// isSafeBox is not a parameter and stays false; a move into the safe box has to set it afterwards.
MoveDirOrFileReq::MoveDirOrFileReq(const std::string& diskSerial_, qint64 movieFileId_, qint64 targetId_)
    : diskSerial(diskSerial_)
    , movieFileId(movieFileId_)
    , targetId(targetId_)
{
}

bool MoveDirOrFileReq::from_json(const Json::Value& value)
{
    JsonReader in(value);
    in.read("diskSerial", diskSerial);
    in.read("movieFileId", movieFileId);
    in.read("targetId", targetId);
    in.read("isSafeBox", isSafeBox);
    return in.ok();
}

Json::Value& MoveDirOrFileReq::to_json(Json::Value& value)
{
    value["diskSerial"] = diskSerial;
    value["movieFileId"] = JsonWriter::int64(movieFileId);
    value["targetId"] = JsonWriter::int64(targetId);
    value["isSafeBox"] = isSafeBox;
    return value;
}

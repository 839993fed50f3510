#pragma once

#include "apibase.h"

#include <QtCore/QtGlobal>
#include <string>

// Moves one file or folder into a target folder (into the safe box with isSafeBox).
class MoveDirOrFileReq : public APIBase {
public:
    MoveDirOrFileReq() = default;
    MoveDirOrFileReq(const std::string& diskSerial, qint64 movieFileId, qint64 targetId);

    bool from_json(const Json::Value& value) override;
    Json::Value& to_json(Json::Value& value) override;

    std::string diskSerial;
    qint64 movieFileId = 0;
    qint64 targetId = 0;
    bool isSafeBox = false;
};

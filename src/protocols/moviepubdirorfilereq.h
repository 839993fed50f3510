#pragma once

#include <netsdk/req_proto.h>

#include <QtCore/QtGlobal>

// Moves one entry of a group into another folder of the same group.
class MoviePubDirOrFileReq : public sdk::cores::protocol::req_proto {
public:
    Json::Value& to_json(Json::Value& value) override;

    int groupId = 0;
    qint64 movieFileId = 0;
    qint64 targetId = 0;
};

#pragma once

#include <netsdk/req_proto.h>

#include <QtCore/QList>
#include <QtCore/QtGlobal>

// Copies (actionType 0) or moves (1) the user's own files into a group folder.
class MovieFileToPubReq : public sdk::cores::protocol::req_proto {
public:
    Json::Value& to_json(Json::Value& value) override;

    int groupId = 0;
    QList<qint64> movieFileIds;
    qint64 targetId = 0;
    int actionType = 0;
};

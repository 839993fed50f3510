/*
 * Declares a request that deletes several entries of one group; groupId is an int here, unlike the
 * qint64 in CreatePubDirReq.
 */
#pragma once

#include <netsdk/req_proto.h>

#include <QtCore/QList>
#include <QtCore/QtGlobal>

// Deletes entries of a group.
class DeletePubDirOrFileReq : public sdk::cores::protocol::req_proto {
public:
    Json::Value& to_json(Json::Value& value) override;

    int groupId = 0;
    QList<qint64> fileIds;
};

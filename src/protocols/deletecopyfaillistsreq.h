/*
 * Declares a request that can name several failed copy tasks at once.
 */
#pragma once

#include <netsdk/req_proto.h>

#include <QtCore/QList>
#include <QtCore/QtGlobal>

// Deletes failed copy tasks.
class DeleteCopyFailListsReq : public sdk::cores::protocol::req_proto {
public:
    Json::Value& to_json(Json::Value& value) override;

    QList<qint64> curOperIds;
};

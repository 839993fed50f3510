#pragma once

#include <netsdk/req_proto.h>

#include <QtCore/QStringList>

// Deletes tasks, and their downloaded files when isDeleteFile is set.
class BTDeleteTaskReq : public sdk::cores::protocol::req_proto {
public:
    Json::Value& to_json(Json::Value& value) override;

    QStringList downId;
    bool isDeleteFile = false;
};

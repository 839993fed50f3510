#pragma once

#include <netsdk/req_proto.h>

#include <QtCore/QtGlobal>

// One page of a shared folder.
class GetUserShareFilesForDirReq : public sdk::cores::protocol::req_proto {
public:
    Json::Value& to_json(Json::Value& value) override;

    int pageNo = 1;
    int pageSize = 40;
    qint64 fileId = 0;
    int fileType = 2;
};

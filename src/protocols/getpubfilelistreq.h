#pragma once

#include <netsdk/req_proto.h>

#include <QtCore/QtGlobal>
#include <string>

// One page of a group folder, or a search in the group when keyValue is set.
class GetPubFileListReq : public sdk::cores::protocol::req_proto {
public:
    Json::Value& to_json(Json::Value& value) override;

    int groupId = 0;
    qint64 fileId = 0;
    int offset = 0;
    int pageSize = 60;
    bool isSort = false;
    bool isDir = false;
    int condition = 1;
    std::string keyValue;
};

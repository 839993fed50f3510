#pragma once

#include <netsdk/req_proto.h>

#include <QtCore/QtGlobal>
#include <string>

// Adds a download that the device runs itself, from a link or torrent (resource) or a device file.
class BTAddTaskReq : public sdk::cores::protocol::req_proto {
public:
    Json::Value& to_json(Json::Value& value) override;

    std::string resource;
    qint64 fileId = 0;
    bool isExternal = false;
    std::string externalPath;
    std::string diskSerial;
    qint64 saveDirId = 0;
};

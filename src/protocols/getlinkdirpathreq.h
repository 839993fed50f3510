#pragma once

#include "apibase.h"

#include <QtCore/QtGlobal>

// One page of a folder inside a share link.
class GetLinkDirPathReq : public APIBase {
public:
    GetLinkDirPathReq() = default;
    GetLinkDirPathReq(qint64 fileId, int pageNo, int pageSize);

    Json::Value& to_json(Json::Value& value) override;

    qint64 fileId = 0;
    int pageNo = 0;
    int pageSize = 0;
};

#pragma once

#include "apibase.h"
#include "types/zrfileinfo.h"

#include <QtCore/QList>

// One page of a group folder or group search.
class GetPubFileListResp : public APIBase {
public:
    bool from_json(const Json::Value& value) override;

    int offset = 0;
    int totalPages = 0;
    int totalNum = 0;
    QList<ZrFileInfo> list;
};

Q_DECLARE_METATYPE(GetPubFileListResp)

#pragma once

#include "apibase.h"
#include "types/zrfileinfo.h"

#include <QtCore/QList>

// One page of the files one user shares.
class GetUserShareFileResp : public APIBase {
public:
    bool from_json(const Json::Value& value) override;

    int totalPages = 0;
    int pageNo = 0;
    int totalNum = 0;
    QList<ZrFileInfo> list;
};

Q_DECLARE_METATYPE(GetUserShareFileResp)

#pragma once

#include "apibase.h"
#include "types/zrfileinfo.h"

#include <QtCore/QList>

// Search results read by the file-entry rule.
class SearchDirPathResp : public APIBase {
public:
    bool from_json(const Json::Value& value) override;

    qint64 fileNum = 0;
    qint64 totalPages = 0;
    qint64 pageNo = 0;
    QList<ZrFileInfo> list;
};

Q_DECLARE_METATYPE(SearchDirPathResp)

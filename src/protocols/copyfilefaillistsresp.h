#pragma once

#include "apibase.h"
#include "copyfileinfo.h"

#include <QtCore/QList>

// One page of the failed copy tasks.
class CopyFileFailListsResp : public APIBase {
public:
    bool from_json(const Json::Value& value) override;

    int totalPages = 0;
    int fileNum = 0;
    QList<CopyFileInfo> list;
};

Q_DECLARE_METATYPE(CopyFileFailListsResp)

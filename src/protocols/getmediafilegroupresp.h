#pragma once

#include "apibase.h"
#include "types/zrfileinfo.h"

#include <QtCore/QList>

// Entries of one media class, read by the file-entry rule; no counters.
class GetMediaFileGroupResp : public APIBase {
public:
    bool from_json(const Json::Value& value) override;

    QList<ZrFileInfo> list;
};

Q_DECLARE_METATYPE(GetMediaFileGroupResp)

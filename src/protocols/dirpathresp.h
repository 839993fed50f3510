#pragma once

#include "apibase.h"
#include "types/zrfileinfo.h"

#include <QtCore/QList>

// One page of a folder, or the results of a folder search; Samba entries are left
// out.
class DirPathResp : public APIBase {
public:
    DirPathResp() = default;
    DirPathResp(int code, const std::string& message);

    bool from_json(const Json::Value& value) override;

    qint64 fileNum = 0;
    qint64 totalPages = 0;
    qint64 pageNo = 0;
    QList<ZrFileInfo> list;
    // Where in the listing the page was asked from: set by the service from
    // its own request, never read from the reply (-1: not known).
    qint64 askedFrom = -1;
};

Q_DECLARE_METATYPE(DirPathResp)

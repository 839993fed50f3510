#pragma once

#include "apibase.h"
#include "types/zrfileinfo.h"

#include <QtCore/QList>

// Same fields as GetExterLinkResListResp, which reads the folder pages; this one reads nothing.
class GetLinkDirPathResp : public APIBase {
public:
    int offset = 0;
    int totalPages = 0;
    int totalNum = 0;
    QList<ZrFileInfo> list;
};

Q_DECLARE_METATYPE(GetLinkDirPathResp)

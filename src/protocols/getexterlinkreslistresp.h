#pragma once

#include "apibase.h"
#include "types/zrfileinfo.h"

#include <QtCore/QList>
#include <string>

// One page of the files of a share link, or of a folder inside it.
class GetExterLinkResListResp : public APIBase {
public:
    GetExterLinkResListResp() = default;
    GetExterLinkResListResp(int code, const std::string& message);

    bool from_json(const Json::Value& value) override;

    int offset = 0;
    int totalPages = 0;
    int totalNum = 0;
    QList<ZrFileInfo> list;
};

Q_DECLARE_METATYPE(GetExterLinkResListResp)

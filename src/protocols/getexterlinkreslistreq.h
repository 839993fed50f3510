#pragma once

#include "apibase.h"

#include <QtCore/QString>

// One page of the files of a share link.
class GetExterLinkResListReq : public APIBase {
public:
    GetExterLinkResListReq() = default;
    GetExterLinkResListReq(const QString& shareId, int pageNo, int pageSize);

    Json::Value& to_json(Json::Value& value) override;

    QString shareId;
    int pageNo = 0;
    int pageSize = 0;
};

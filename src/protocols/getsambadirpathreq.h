#pragma once

#include "apibase.h"

#include <QtCore/QString>

// Lists the entries of one Samba path.
class GetSambaDirPathReq : public APIBase {
public:
    Json::Value& to_json(Json::Value& value) override;

    qint64 pageNo = 1;
    qint64 pageSize = 50;
    QString pathName;
    bool isDir = true;
};

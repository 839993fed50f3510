#pragma once

#include "apibase.h"
#include "deviceuserinfo.h"
#include "types/zrfileinfo.h"

#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QString>

// One page of files shared with the signed-in user, with the users who share them.
class GetShareFileResp : public APIBase {
public:
    bool from_json(const Json::Value& value) override;

    int totalPages = 0;
    int pageNo = 0;
    int totalNum = 0;
    QMap<QString, DeviceUserInfo> userList;
    QList<ZrFileInfo> fileList;
};

Q_DECLARE_METATYPE(GetShareFileResp)

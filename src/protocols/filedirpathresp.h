#pragma once

#include "apibase.h"
#include "types/zrfolderinfo.h"

#include <QtCore/QList>

// The sub-folders of one folder, for the destination-folder tree.
class FileDirPathResp : public APIBase {
public:
    bool from_json(const Json::Value& value) override;
    Json::Value& to_json(Json::Value& value) override;

    QList<ZrFolderInfo> list;
};

Q_DECLARE_METATYPE(FileDirPathResp)

#pragma once

#include "apibase.h"
#include "types/zrfolderinfo.h"

#include <QtCore/QList>

// The entries of one Samba path, as destination folders.
class SambaDirPathResp : public APIBase {
public:
    // False for a null reply.
    bool from_json(const Json::Value& value) override;

    QList<ZrFolderInfo> list;
};

Q_DECLARE_METATYPE(SambaDirPathResp)

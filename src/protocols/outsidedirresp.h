#pragma once

#include "apibase.h"
#include "types/zrfolderinfo.h"

#include <QtCore/QList>

// Roots of outside storage attached to the device.
class OutsidedirResp : public APIBase {
public:
    // False for a null reply.
    bool from_json(const Json::Value& value) override;
    Json::Value& to_json(Json::Value& value) override;

    QList<ZrFolderInfo> list;
};

Q_DECLARE_METATYPE(OutsidedirResp)

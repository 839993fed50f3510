#pragma once

#include "apibase.h"

#include <QtCore/QtGlobal>

// Id of the last folder of a chain created in a group's space.
class CreatePubDirsResp : public APIBase {
public:
    bool from_json(const Json::Value& value) override;

    qint64 dirId = 0;
};

Q_DECLARE_METATYPE(CreatePubDirsResp)

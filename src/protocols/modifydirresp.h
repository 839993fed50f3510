/*
 * Holds the path a folder rename answers with, storable in a QVariant.
 */
#pragma once

#include "apibase.h"

#include <QtCore/QString>

class ModifyDirResp : public APIBase {
public:
    bool from_json(const Json::Value& value) override;

    QString filePath;
};

Q_DECLARE_METATYPE(ModifyDirResp)

/*
 * Holds the path a file rename answers with, storable in a QVariant.
 */
#pragma once

#include "apibase.h"

#include <QtCore/QString>

class ModifyFileResp : public APIBase {
public:
    bool from_json(const Json::Value& value) override;

    QString filePath;
};

Q_DECLARE_METATYPE(ModifyFileResp)

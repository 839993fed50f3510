#pragma once

#include "apibase.h"

#include <QtCore/QtGlobal>

// Id of the last folder of a created chain.
class CreateDirsResp : public APIBase {
public:
    CreateDirsResp() = default;
    CreateDirsResp(int code, const std::string& message);

    bool from_json(const Json::Value& value) override;

    qint64 dirId = 0;
};

Q_DECLARE_METATYPE(CreateDirsResp)

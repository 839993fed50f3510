#pragma once

#include "apibase.h"

#include <QtCore/QString>
#include <QtCore/QtGlobal>

// The new folder's id, or the name the device proposes instead. dirName, parentId
// and groupId are filled by the sender.
class CreateDirResp : public APIBase {
public:
    CreateDirResp() = default;
    CreateDirResp(int code, const std::string& message);

    bool from_json(const Json::Value& value) override;

    qint64 dirId = 0;
    QString backNewName;
    QString dirName;
    qint64 parentId = 0;
    qint64 groupId = 0;
};

Q_DECLARE_METATYPE(CreateDirResp)

#pragma once

#include "apibase.h"

#include <QtCore/QString>
#include <QtCore/QtGlobal>

// The new group folder's id, or the name the device proposes instead.
class CreatePubDirResp : public APIBase {
public:
    bool from_json(const Json::Value& value) override;

    qint64 dirId = 0;
    QString backNewName;
    QString dirName;
    qint64 parentId = 0;
    qint64 groupId = 0;
};

Q_DECLARE_METATYPE(CreatePubDirResp)

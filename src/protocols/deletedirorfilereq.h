#pragma once

#include "apibase.h"

#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QtGlobal>

// Deletes the selected files and folders.
class DeleteDirOrFileReq : public APIBase {
public:
    DeleteDirOrFileReq() = default;
    // The selection maps row numbers to file ids; the ids go in ascending row order.
    DeleteDirOrFileReq(const QMap<int, qint64>& selection, bool isForce);

    bool from_json(const Json::Value& value) override;
    Json::Value& to_json(Json::Value& value) override;

    QList<qint64> fileIds;
    bool isForce = false;
};
